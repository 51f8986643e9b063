// The document: its size and its 8-byte file.
#include "app/VellumoraDoc.h"

#include "app/VellumoraIds.h"

IMPLEMENT_DYNCREATE(CVellumoraDoc, CDocument)

BEGIN_MESSAGE_MAP(CVellumoraDoc, CDocument)
    ON_COMMAND(kCmdFileSave, OnFileSave)
END_MESSAGE_MAP()

namespace {
constexpr int kDocWidth = 800;
constexpr int kDocHeight = 900;
} // namespace

CVellumoraDoc::CVellumoraDoc() : m_docSize(kDocWidth, kDocHeight) {}

CVellumoraDoc::~CVellumoraDoc() = default;

void CVellumoraDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<SIZE>(m_docSize);
    } else {
        // Reading goes through a plain SIZE, the same type that is written, so both directions
        // keep one layout.
        SIZE size{};
        ar >> size;
        m_docSize = size;
    }
}

// The framework calls this before it reuses the document. Nothing is cleared, as the size is set
// again on new and open.
void CVellumoraDoc::DeleteContents() {}

BOOL CVellumoraDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // A single-document program reuses one document object, so the constructor's size has to be
    // set again for each new document.
    m_docSize = CSize(kDocWidth, kDocHeight);
    return TRUE;
}

BOOL CVellumoraDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    // The base call has already run Serialize, so the size read from the file is replaced by 800
    // by 900.
    m_docSize = CSize(kDocWidth, kDocHeight);
    return TRUE;
}

// Not reached: the view handles Save before the document is offered the command.
void CVellumoraDoc::OnFileSave()
{
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT,
                       L"Scrive-Lark Files (*.jpg)|*.jpg|All Files (*.*)|*.*||", nullptr);
    dialog.DoModal();
    CString path = dialog.GetPathName();
    if (!path.IsEmpty())
        OnSaveDocument(path);
}
