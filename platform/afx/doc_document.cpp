// CDocument: the contents behind the views, read and written through CArchive.
#include <algorithm>

#include "platform/afx_docview.h"

// Keeps a document's path, title, modified flag and list of views, and moves its contents to and
// from a file. Opening and saving wrap a CFile in a CArchive, call the derived class's Serialize,
// and turn exceptions into a message and FALSE. Closing asks through SaveModified, which may lead
// to DoFileSave and DoSave. AddView and RemoveView keep the list and each view's back pointer in
// step, and losing the last view can delete the document.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

// The framework's words for a failed open or save.
const wchar_t* kFailedToOpen = L"Failed to open document.";
const wchar_t* kFailedToSave = L"Failed to save document.";
const wchar_t* kUnexpectedFormat = L"Unexpected file format.";
const wchar_t* kFileNotFound = L"File not found.";
const wchar_t* kAccessDenied = L"Access to the file was denied.";
const wchar_t* kDiskFull = L"The disk is full.";

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views outlive a document only by mistake; they must not point at it.
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
    // The template must forget this document before the object is gone.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : L""; }

// Also sets the title to what follows the last backslash: "\Docs\a.txt" gives "a.txt". Without a
// backslash the search gives -1, so the copy starts at 0 and takes the whole name.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? lpszPathName : L"";
    // The title is the file's name.
    CString name = m_strPathName.Mid(m_strPathName.ReverseFind(L'\\') + 1);
    SetTitle(name);
}

void CDocument::AddView(CView* pView)
{
    // Null and views already listed are ignored, so a view is never updated twice for one change.
    if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end())
        return;
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

// May delete the document when the last view goes, so callers must not use it afterwards unless
// m_bAutoDelete is off.
void CDocument::RemoveView(CView* pView)
{
    auto found = std::find(m_views.begin(), m_views.end(), pView);
    if (found == m_views.end())
        return;
    m_views.erase(found);
    pView->m_pDocument = nullptr;
    // A document whose last view went closes itself.
    if (m_views.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Iterates over a copy because OnUpdate may add or remove views, which would invalidate
    // iterators into m_views. A null sender updates all of them.
    std::vector<CView*> views = m_views;
    for (CView* view : views) {
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

// A command that the document does not handle goes on to its template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFileException fileError;
    CFile file;
    // Opened before DeleteContents, so a file that cannot be opened leaves the current contents in
    // place.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fileError)) {
        ReportSaveLoadException(lpszPathName, &fileError, FALSE, 0);
        return FALSE;
    }
    DeleteContents();
    // The flag stays set during loading and is cleared only after everything has been read and
    // closed.
    SetModifiedFlag();
    // The archive's destructor must not flush: the explicit Close does that where errors can still
    // be caught.
    CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    try {
        Serialize(archive);
        // The archive closes before its file, because it still works through that file.
        archive.Close();
        file.Close();
    } catch (CException* e) {
        archive.Abort();
        file.Abort();
        // A load that broke off midway may have left partial contents, which are dropped.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    CFileException fileError;
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fileError)) {
        ReportSaveLoadException(lpszPathName, &fileError, TRUE, 0);
        return FALSE;
    }
    CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    archive.m_pDocument = this;
    // Close is inside the try because it writes out the archive's buffer, so a full disk may show
    // only there. The modified flag is cleared after that, which keeps a failed save marked as
    // unsaved.
    try {
        Serialize(archive);
        archive.Close();
        file.Close();
    } catch (CException* e) {
        archive.Abort();
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, 0);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Reads and writes nothing. A derived document overrides it and handles both directions.
void CDocument::Serialize(CArchive&) {}

void CDocument::ReportSaveLoadException(LPCTSTR, CException* e, BOOL bSaving, UINT)
{
    // The general text stands unless a cause below has a more exact one.
    const wchar_t* text = bSaving ? kFailedToSave : kFailedToOpen;
    if (e && e->IsKindOf(RUNTIME_CLASS(CArchiveException))) {
        // Data that ends too early is reported as a wrong format. Other archive errors keep the
        // general text.
        if (static_cast<CArchiveException*>(e)->m_cause == CArchiveException::endOfFile)
            text = kUnexpectedFormat;
    } else if (e && e->IsKindOf(RUNTIME_CLASS(CFileException))) {
        switch (static_cast<CFileException*>(e)->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            // A file to be saved is made, so only an open misses its file.
            if (!bSaving)
                text = kFileNotFound;
            break;
        case CFileException::accessDenied:
            text = kAccessDenied;
            break;
        case CFileException::diskFull:
            text = kDiskFull;
            break;
        case CFileException::endOfFile:
            text = kUnexpectedFormat;
            break;
        default:
            break;
        }
    }
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// Deletes the document at the end if m_bAutoDelete is set, so the pointer must not be used after
// this call.
void CDocument::OnCloseDocument()
{
    // Destroying the frames takes the views, which must not close the document again.
    BOOL autoDelete = m_bAutoDelete;
    // With the flag off, RemoveView does not call back into this method when the last view goes.
    m_bAutoDelete = FALSE;
    // Takes the front view afresh each round, because destroying one frame can remove several
    // views. Each round removes at least that view, so the loop ends.
    while (!m_views.empty()) {
        CView* view = m_views.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyWindow();
        } else {
            view->DestroyWindow();
        }
        // A view whose window could not go still leaves the document.
        if (!m_views.empty() && m_views.front() == view)
            RemoveView(view);
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

// TRUE means the caller may go on. No discards the changes, Cancel stops, and Yes depends on the
// save, so a failed or cancelled save also keeps the document open.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt;
    prompt.Format(L"Save changes to %ls?", name.GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

// A document without a path passes null, which makes DoSave ask for one.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString()); }

// With bReplace FALSE the file is written as a copy and the document keeps its own path and title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString path(lpszPathName ? lpszPathName : L"");
    if (path.IsEmpty()) {
        CString ext;
        CString filterName;
        if (m_pDocTemplate) {
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
            m_pDocTemplate->GetDocString(filterName, CDocTemplate::filterName);
        }
        // The name "Text" with extension ".txt" gives "Text|*.txt|All Files (*.*)|*.*||". The
        // double bar ends the list.
        CString filter;
        if (!filterName.IsEmpty())
            filter = filterName + L"|*" + ext + L"|";
        filter += L"All Files (*.*)|*.*||";
        // The dialog's default extension goes without its dot, so ".txt" is passed as "txt" and an
        // empty one as null.
        CFileDialog dialog(FALSE, ext.IsEmpty() ? nullptr : ext.Mid(ext[0] == L'.' ? 1 : 0).GetString(), m_strTitle,
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
    }
    if (!OnSaveDocument(path))
        return FALSE;
    // The new path is taken only after the save succeeded, so a failure leaves the document tied
    // to its old file.
    if (bReplace)
        SetPathName(path);
    return TRUE;
}
