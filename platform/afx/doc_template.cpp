// CDocTemplate and CSingleDocTemplate: making documents, frames and views from runtime classes.
#include "platform/afx_docview.h"
#include "platform/win32_resource.h"

// Builds a document, its frame window and its view from runtime classes, and keeps hold of the one
// open document. OpenDocumentFile drives the rest: it reuses or makes the document, makes a frame
// when there is none, then loads or starts the document and shows the frame. The view's class
// travels in a CCreateContext to the frame, which makes the view while its own window is being
// created. Template and document point at each other through m_pOnlyDoc and m_pDocTemplate, which
// AddDocument and RemoveDocument keep in step.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    LPWSTR text = nullptr;
    // With a buffer size of 0, LoadStringW copies nothing and stores a pointer to the resource
    // text itself. That text need not end in a null, so the string is built from the returned
    // length.
    int length = ::LoadStringW(AfxGetInstanceHandle(), nIDResource, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0 && text)
        m_strDocStrings = CString(text, length);
}

CDocTemplate::~CDocTemplate() = default;

// Fields are separated by line feeds and counted from 0. With "Main\nNote\nFiles" and index 1, the
// loop finds the break at 4 and sets start to 5, the next break is at 9, and Mid(5, 4) gives
// "Note". A missing field and an empty one both return FALSE with rString empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int field = 0; field < index; ++field) {
        start = m_strDocStrings.Find(L'\n', start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    // The last field has no line feed after it, so a negative end means the rest of the string.
    int end = m_strDocStrings.Find(L'\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!object)
        return nullptr;
    // The runtime class may name any CObject, so the kind is checked before the static_cast; an
    // object of the wrong kind is still owned here and is deleted.
    if (!object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object;
        return nullptr;
    }
    auto* document = static_cast<CDocument*>(object);
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    // The context can live on the stack because LoadFrame creates the window, and the view inside
    // it, before it returns. Nobody may keep its address after that.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!object)
        return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(object);
    // A frame that fails to be made has deleted itself (PostNcDestroy).
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Documents() returns a vector of its own, so a document that leaves the template while it
    // closes does not disturb the loop.
    for (CDocument* document : Documents())
        document->OnCloseDocument();
}

// The first document that refuses stops the loop, and those after it are not asked.
BOOL CDocTemplate::SaveAllModified()
{
    for (CDocument* document : Documents()) {
        if (!document->SaveModified())
            return FALSE;
    }
    return TRUE;
}

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document left when the program ends (its frame is gone with the windows) goes too.
    if (m_pOnlyDoc) {
        // Both links are cut before the delete, so nothing run by the document's destructor can
        // reach this half-destroyed template through them. A document that still has views is left
        // alone.
        CDocument* document = m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
        document->m_pDocTemplate = nullptr;
        if (document->Views().empty())
            delete document;
    }
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document must not make the template forget the one it holds.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

std::vector<CDocument*> CSingleDocTemplate::Documents() const
{
    return m_pOnlyDoc ? std::vector<CDocument*>{m_pOnlyDoc} : std::vector<CDocument*>{};
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName))
        title = L"Untitled";
    pDocument->SetTitle(title);
}

// New (no path) or Open: the one document and its frame are made the first time and reused after,
// once the user has agreed to let a modified document go.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* document = nullptr;
    CFrameWnd* frame = nullptr;
    BOOL createdDocument = FALSE;
    BOOL createdFrame = FALSE;
    if (m_pOnlyDoc) {
        document = m_pOnlyDoc;
        // A refusal here comes before anything has changed, so the open document stays as it was.
        if (!document->SaveModified())
            return nullptr;
        if (!document->Views().empty())
            frame = document->Views().front()->GetParentFrame();
    } else {
        document = CreateNewDocument();
        if (!document)
            return nullptr;
        createdDocument = TRUE;
    }
    if (!frame) {
        // While the frame is made the document must not go with a view that fails.
        BOOL autoDelete = document->m_bAutoDelete;
        document->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(document, nullptr);
        // The flag is put back whether or not the frame was made, so the guard covers only the
        // creation.
        document->m_bAutoDelete = autoDelete;
        if (!frame) {
            if (createdDocument)
                delete document;
            return nullptr;
        }
        createdFrame = TRUE;
    }

    // Undoes only what this call made: a reused document or frame is not destroyed. The frame goes
    // before the document because its view still refers to it.
    auto undo = [&] {
        if (createdFrame) {
            // Destroying the frame must leave the document to be deleted here.
            document->m_bAutoDelete = FALSE;
            frame->DestroyWindow();
        }
        if (createdDocument)
            delete document;
    };
    // A null path and an empty one both mean a new document.
    if (!lpszPathName || !*lpszPathName) {
        SetDefaultTitle(document);
        if (!bMakeVisible)
            document->m_bAutoDelete = FALSE;
        if (!document->OnNewDocument()) {
            undo();
            return nullptr;
        }
    } else if (!document->OnOpenDocument(lpszPathName)) {
        undo();
        return nullptr;
    } else {
        document->SetPathName(lpszPathName);
    }

    CWinApp* app = AfxGetApp();
    // Only a frame made by this call can become the main window, and only when the application has
    // none yet. This comes before InitialUpdateFrame, which takes the application's first show
    // command only for the main window.
    if (createdFrame && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    // The document is already filled at this point, so the views' first update finds its contents.
    InitialUpdateFrame(frame, document, bMakeVisible);
    return document;
}
