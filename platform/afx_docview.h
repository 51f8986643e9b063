// The framework's document/view classes: documents, views, frames, the single-document template
// that joins them, the command line, files and archives, the save-file dialog and the handheld's
// command bar.
//
// How a program starts: the global application object's InitInstance registers a template
// (AddDocTemplate) and runs the command line (ParseCommandLine, ProcessShellCommand). The template
// makes the document, the frame (LoadFrame) and, in the frame's WM_CREATE, the view from their
// runtime classes; the first frame becomes the main window. Closing the main frame closes the
// document, which destroys the frame; the main window's end ends the message loop.
//
// How commands travel: a WM_COMMAND reaching a frame is offered to the active view, the view's
// document (and its template), the frame itself and the application object, in this order
// (CFrameWnd::OnCmdMsg). A command without a control window (a menu choice, or a command posted
// with lParam 0) first asks the same chain for its ON_UPDATE_COMMAND_UI handler and is dropped when
// that handler disables it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/afx_dialog.h"
#include "platform/afx_menu.h"
#include "platform/afx_wnd.h"

class CArchive;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CView;

struct HACCEL__;
using HACCEL = HACCEL__*;

// The framework's ids for windows, commands and messages.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_TOOLBAR 0xE800
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#ifndef ID_APP_ABOUT // a resource header may name it first, with the same value
#define ID_APP_ABOUT 0xE140
#endif
#define ID_APP_EXIT 0xE141
// Sent to every view of a frame after its document is ready, so that each runs OnInitialUpdate.
#define WM_INITIALUPDATE 0x0364
// The view's style: a visible child without a border, filling the frame's client area.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE)
// LoadFrame's default style for the template's frames; the title carries the document's name.
#define FWS_ADDTOTITLE 0x00008000L

// What the template hands a frame and its view while they are made.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

// Files: a device path opened through the layer's file calls. Failures throw a CFileException
// inside the framework (Open answers FALSE instead).
class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum { none, genericException, fileNotFound, badPath, accessDenied, diskFull, endOfFile };
    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE when the file cannot be opened; pError (when given) then says why.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);
    // Up to nCount bytes; fewer at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // All nCount bytes, or a CFileException.
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    virtual ULONGLONG GetLength() const;
    virtual void Flush();
    virtual void Close();
    // Closes without reporting failures.
    virtual void Abort();
    CString GetFilePath() const { return m_strFileName; }

    HANDLE m_hFile = INVALID_HANDLE_VALUE;

protected:
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);
    int m_cause;
    CString m_strFileName;
};

// A buffered stream of values over a CFile: integral types little-endian, as the device stores
// them. Reading past the end throws a CArchiveException (endOfFile), which the document's
// open catches and reports.
class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }

    // Up to nMax bytes (fewer at the end of the file).
    UINT Read(void* lpBuf, UINT nMax);
    // Exactly nCount bytes, or a CArchiveException (endOfFile).
    void EnsureRead(void* lpBuf, UINT nCount);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    // Writes what is buffered (storing) and detaches from the file.
    void Close();
    // Detaches without writing or reporting.
    void Abort();

    CArchive& operator<<(BYTE b) { return StoreInteger(b, 1); }
    CArchive& operator<<(WORD w) { return StoreInteger(w, 2); }
    // LONG is int here, and DWORD is UINT.
    CArchive& operator<<(LONG l) { return StoreInteger(static_cast<std::uint32_t>(l), 4); }
    CArchive& operator<<(DWORD dw) { return StoreInteger(dw, 4); }
    CArchive& operator<<(short s) { return StoreInteger(static_cast<std::uint16_t>(s), 2); }
    CArchive& operator<<(char ch) { return StoreInteger(static_cast<std::uint8_t>(ch), 1); }
    CArchive& operator<<(bool b) { return StoreInteger(b ? 1 : 0, 1); }
    CArchive& operator<<(LONGLONG l) { return StoreInteger(static_cast<std::uint64_t>(l), 8); }
    CArchive& operator<<(ULONGLONG l) { return StoreInteger(l, 8); }
    CArchive& operator<<(SIZE size);
    CArchive& operator<<(POINT point);

    CArchive& operator>>(BYTE& b) { return LoadInteger(b); }
    CArchive& operator>>(WORD& w) { return LoadInteger(w); }
    CArchive& operator>>(LONG& l) { return LoadInteger(l); }
    CArchive& operator>>(DWORD& dw) { return LoadInteger(dw); }
    CArchive& operator>>(short& s) { return LoadInteger(s); }
    CArchive& operator>>(char& ch) { return LoadInteger(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(LONGLONG& l) { return LoadInteger(l); }
    CArchive& operator>>(ULONGLONG& l) { return LoadInteger(l); }
    CArchive& operator>>(SIZE& size);
    CArchive& operator>>(POINT& point);

    CDocument* m_pDocument = nullptr;

private:
    CArchive& StoreInteger(std::uint64_t value, int bytes);
    template <typename T>
    CArchive& LoadInteger(T& value)
    {
        BYTE bytes[sizeof(T)];
        EnsureRead(bytes, sizeof(T));
        std::uint64_t v = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            v = (v << 8) | bytes[i];
        value = static_cast<T>(v);
        return *this;
    }
    void FillBuffer();

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    size_t m_cur = 0; // next byte to read, or bytes buffered for writing
    size_t m_max = 0; // bytes valid in the buffer when loading
};

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // The views, in the order they were added.
    const std::vector<CView*>& Views() const { return m_views; }
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Calls OnUpdate of every view but pSender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

    // The framework's steps: a new document empties the contents and the path; opening reads the
    // file through Serialize and reports a failure itself; saving writes it.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the document's frames, empties it and, when it deletes itself, deletes it.
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive& ar);
    // Asks whether to save a modified document; FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame) { (void)pFrame; }
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // Saves under lpszPathName, or asks for a name with the save-file dialog when it is null.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;
    CDocTemplate* m_pDocTemplate = nullptr;

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_views;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // The framework's handlers: OnCreate joins the view to the creation context's document,
    // OnPaint calls OnDraw, and the view deletes itself when its window is gone.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

protected:
    void PostNcDestroy() override;
    CDocument* m_pDocument = nullptr;
    friend class CDocument;
    DECLARE_MESSAGE_MAP()
};

// A view that may scroll its contents. The program sets no scroll sizes, so it behaves as CView.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView() = default;
};

// Control bar styles.
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// The handheld framework's command bar: a bar at the top of its parent that carries a menu, the
// close and OK adornments and toolbar buttons. Each call fails when its resource is missing.
class CCommandBar : public CWnd {
    DECLARE_DYNAMIC(CCommandBar)
public:
    CCommandBar() = default;
    ~CCommandBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // The menu resource nIDResource as the bar's menu.
    BOOL InsertMenuBar(UINT nIDResource, int iButton = 0);
    BOOL AddAdornments(DWORD dwFlags = 0);
    // The toolbar resource nIDResource: its buttons' commands and its bitmap.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
    DWORD GetBarStyle() const { return m_dwStyle; }

    HMENU GetMenu() const { return m_hMenu; }
    DWORD GetAdornments() const { return m_dwAdornments; }
    // The commands of the loaded toolbar, 0 for a separator.
    const std::vector<UINT>& GetButtonCommands() const { return m_commands; }
    SIZE GetButtonSize() const { return m_buttonSize; }

    static constexpr int kHeight = 26;

protected:
    DWORD m_dwStyle = 0;
    DWORD m_dwAdornments = 0;
    HMENU m_hMenu = nullptr;
    HBITMAP m_hBitmap = nullptr;
    std::vector<UINT> m_commands;
    SIZE m_buttonSize{};
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;

    static const CRect rectDefault;

    // Makes the frame as a top-level window titled with the first field of string nIDResource,
    // with the accelerator table nIDResource when there is one; the view comes in OnCreate.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Creates the context's view as a child with id nID.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Makes the first view active, runs every view's OnInitialUpdate and shows the frame.
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    // Places the view (the child with id AFX_IDW_PANE_FIRST) over the client area.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    UINT GetResourceId() const { return m_nIDHelp; }
    HACCEL GetAccelTable() const { return m_hAccelTable; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The framework's handlers, for derived classes to call.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();

protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    UINT m_nIDHelp = 0;
    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;
    DECLARE_MESSAGE_MAP()
};

// A template joins a document class, a frame class and a view class under one resource id.
class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    ~CDocTemplate() override;

    // One of the seven "\n"-separated fields of the template's string; FALSE when it is empty.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    UINT GetResourceId() const { return m_nIDResource; }

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual void CloseAllDocuments(BOOL bEndSession);
    virtual BOOL SaveAllModified();
    virtual std::vector<CDocument*> Documents() const = 0;

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

// The template of a program with one document at a time: New and Open reuse the document and
// its frame once they exist.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;
    std::vector<CDocument*> Documents() const override;

protected:
    CDocument* m_pOnlyDoc = nullptr;
};

// The command line: no file means a new document, a file name means that document is opened.
class CCommandLineInfo : public CObject {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    CCommandLineInfo() = default;
    // One argument: a flag (after '-' or '/', without it) or a parameter.
    virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
};

// The framework's save and open dialog: one line for the file name, OK and Cancel. A name without
// a folder is taken in "\My Documents"; the default extension is added to a name without one.
// Saving with OFN_OVERWRITEPROMPT asks before an existing file is replaced.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    CString GetPathName() const { return m_strPathName; }
    CString GetFileName() const;
    CString GetFileExt() const;

    // Ids of the dialog's controls.
    static constexpr int kNameEdit = 1152;
    static constexpr int kNameLabel = 1090;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    BOOL m_bOpenFileDialog;
    DWORD m_dwFlags;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CString m_strPathName;
    std::vector<BYTE> m_template;
};
