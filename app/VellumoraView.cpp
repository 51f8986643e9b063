// The view: construction, the command map, the canvas's life cycle, Clear and the close query.
#include "app/VellumoraView.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "app/MainFrm.h"
#include "app/SipButton.h"
#include "app/VellumoraIds.h"
#include "controls/WndDrawPad.h"
#include "lib/reg_key.h"
#include "platform/file_replacement.h"
#include "settings/Settings.h"

IMPLEMENT_DYNCREATE(CVellumoraView, CScrollView)

BEGIN_MESSAGE_MAP(CVellumoraView, CScrollView)
    ON_WM_CREATE()
    ON_COMMAND(kCmdFileSave, OnFileSave)
    ON_COMMAND(kCmdFileOpen, OnFileOpen)
    ON_COMMAND(kCmdClearCanvas, OnClearCanvas)
    ON_COMMAND(kCmdSendMms, OnSendMms)
    ON_COMMAND(kCmdPenMenu, OnPenMenu)
    ON_COMMAND(kCmdColorMenu, OnColorMenu)
    ON_COMMAND(kCmdSendEmail, OnSendEmail)
    ON_COMMAND(kCmdSettings, OnSettings)
    ON_COMMAND(kCmdSendBluetooth, OnSendBluetooth)
    ON_COMMAND(kCmdSendFacebook, OnSendFacebook)
    ON_UPDATE_COMMAND_UI(kCmdColorMenu, OnUpdateColorMenu)
    ON_COMMAND(kCmdFileNew, OnFileNew)
    ON_COMMAND(kCmdFileCamera, OnFileCamera)
    ON_COMMAND(kCmdStartupLoad, OnStartupLoad)
END_MESSAGE_MAP()

namespace {

constexpr char kByteOrderMark[] = "\xFF\xFE";

// The send log, emptied and begun with the byte-order mark; false when it cannot be. It is read as
// every file read at start is (a regular file, never waited on), and written by replacing it whole
// (platform/file_replacement.h), so that a link or a pipe in its place neither passes the write on
// nor holds the start. Unlike the program's other files, a link in its place is replaced rather
// than followed: the log is emptied at every start without being read, and following a link would
// empty whatever file the link leads to. A log that holds the mark and nothing else (the last run
// logged no line) already is that file and is left as it is: on a busy disk a write with its
// flush can keep the start waiting for milliseconds.
bool BeginSendLog(const CString& path)
{
    if (FILE* kept = _wfopen(path, L"rb")) {
        char head[sizeof kByteOrderMark] = {};
        bool markAlone = fread(head, 1, sizeof head, kept) == 2 && std::memcmp(head, kByteOrderMark, 2) == 0;
        fclose(kept);
        DWORD attributes = GetFileAttributesW(path);
        if (markAlone && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY))
            return true;
    }
    return platform::ReplaceFileContents(path, kByteOrderMark, 2, platform::SymbolicLinks::ReplaceTheLink);
}

} // namespace

CVellumoraView::CVellumoraView()
{
    CSettings* settings = GetSettings();
    m_nJpegQuality = 100;
    m_strWorkFile = settings->GetDataFolder() + L"tmpmms.jpg";
    m_strLogPath = settings->GetDataFolder() + L"scrivelog.txt";
    m_bLogOpen = BeginSendLog(m_strLogPath);
    if (m_bLogOpen)
        m_logBytes.assign(kByteOrderMark, 2);
    m_bPenIsNotEraser = true;
    m_pDrawPad = nullptr;
    m_nMmsAccountMode = 1;

    RegKey inbox(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\Microsoft\\Inbox\\Svc\\");
    if (inbox.Open()) {
        m_nMmsAccountMode = 2;
        std::wstring name;
        for (int index = 0; inbox.EnumSubKey(index, name); ++index) {
            if (std::wcsstr(name.c_str(), L"MMS") != nullptr)
                m_nMmsAccountMode = 1;
        }
        inbox.Close();
    }
}

CVellumoraView::~CVellumoraView() {}

BOOL CVellumoraView::PreCreateWindow(CREATESTRUCT& cs) { return CScrollView::PreCreateWindow(cs); }

void CVellumoraView::OnInitialUpdate() { CScrollView::OnInitialUpdate(); }

void CVellumoraView::OnUpdate(CView* /*pSender*/, LPARAM /*lHint*/, CObject* /*pHint*/) {}

void CVellumoraView::OnDraw(CDC* /*pDC*/) {}

int CVellumoraView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    ShowSipButton(SW_HIDE);
    return 0;
}

int CVellumoraView::Ask(const wchar_t* question)
{
    return ::MessageBoxW(m_hWnd, question, AfxGetAppName(), MB_YESNO);
}

bool CVellumoraView::AskYesNo(const wchar_t* question) { return Ask(question) == IDYES; }

void CVellumoraView::OnFileNew()
{
    if (m_pDrawPad != nullptr && m_pDrawPad->IsModified()) {
        int answer = Ask(L"Do you want to save this sketch ?");
        // Unanswered, the question leaves the sketch as it is: the window is closing, and its close
        // saves it and asks about it in turn.
        if (answer != IDYES && answer != IDNO)
            return;
        if (answer == IDYES) {
            OnFileSave();
            // The user wants the sketch kept: when the save was cancelled or failed, a new canvas
            // would lose it, so New stops and the sketch stays on the screen.
            if (m_pDrawPad != nullptr && m_pDrawPad->IsModified())
                return;
        }
    }
    CRect client;
    GetClientRect(&client);
    CSettings* settings = GetSettings();
    int x = settings->GetXPoint();
    int y = settings->GetYPoint();
    int width = (x == -1 || x > client.Width()) ? client.Width() : x;
    int height = (y == -1 || y > client.Height()) ? client.Height() : y;
    CreateCanvas(width, height);
}

void CVellumoraView::CreateCanvas(int width, int height)
{
    if (m_pDrawPad != nullptr) {
        m_pDrawPad->DestroyWindow(); // the canvas deletes itself
        m_pDrawPad = nullptr;
    }
    CRect client;
    GetClientRect(&client);
    int left = (client.Width() - width) / 2;
    int top = (client.Height() - height) / 2;

    CBitmap* penIcons = nullptr;
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        penIcons = frame->GetPencilBitmap();
    m_pDrawPad = new WndDrawPad(penIcons);
    CSettings* settings = GetSettings();
    m_pDrawPad->SetPenStyle(settings->GetPenStyleIndex());
    m_pDrawPad->SetColorIndex(settings->GetPenColorIndex());
    if (!m_pDrawPad->Create(nullptr, L"WndDrawPad", WS_CHILD | WS_BORDER,
                            CRect(CPoint(left, top), CSize(width, height)), this, static_cast<UINT>(-1))) {
        // Without a window the canvas cannot delete itself.
        delete m_pDrawPad;
        m_pDrawPad = nullptr;
        return;
    }
    m_pDrawPad->ShowWindow(SW_SHOWNORMAL);
}

bool CVellumoraView::IsCanvasModified() const { return m_pDrawPad != nullptr && m_pDrawPad->IsModified(); }

void CVellumoraView::OnClearCanvas()
{
    if (m_pDrawPad == nullptr)
        return;
    if (m_pDrawPad->IsModified() && AskYesNo(L"Do You want to save\nyour drawing")) {
        OnFileSave();
        // The user wants the drawing kept: when the save was cancelled or failed, clearing would
        // lose it, so Clear stops as New does.
        if (m_pDrawPad != nullptr && m_pDrawPad->IsModified())
            return;
    }
    if (m_pDrawPad != nullptr)
        m_pDrawPad->Clear();
}

void CVellumoraView::StorePenSettings()
{
    if (m_pDrawPad == nullptr)
        return;
    CSettings* settings = GetSettings();
    settings->SetPenColorIndex(m_pDrawPad->GetColorIndex());
    settings->SetPenStyleIndex(m_pDrawPad->GetPenStyle());
}

int CVellumoraView::QuerySaveOnClose()
{
    // Without a canvas (a close before the first New ran) there is nothing to store or save.
    if (m_pDrawPad == nullptr)
        return 1;
    StorePenSettings();
    if (m_pDrawPad->IsModified()) {
        CSettings* settings = GetSettings();
        m_pDrawPad->SaveJpeg(settings->GetTmpSavePath(), m_nJpegQuality, settings->GetJpegSubSample());
        if (AskYesNo(L"Do You want to save\nyour drawing"))
            OnFileSave();
    }
    return 1;
}
