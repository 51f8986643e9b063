// CCmdTarget with message maps, CWnd, CPaintDC, CClientDC, CWindowDC, and the application objects
// CWinThread and CWinApp with AfxGetApp and AfxGetMainWnd.
//
// A CWnd is attached to its window from the window's first message on (WM_NCCREATE and even
// before): the framework routes every message of the window through CWnd::WindowProc, which looks
// the message up in the class's message map and its bases' maps and calls the handler with the
// handler's own signature; what no map handles goes to the window's original procedure.
#pragma once

#include <vector>

#include "platform/afx_gdi.h"
#include "platform/afx_object.h"
#include "platform/afx_string.h"
#include "platform/afx_types.h"
#include "platform/win32.h"
#include "platform/win32_controls.h"

class CCmdTarget;
class CCmdUI;
class CDataExchange;
class CScrollBar;
class CWnd;
struct CCreateContext;

// Message maps.
using AFX_PMSG = void (CCmdTarget::*)();

// The shapes a handler can have; each entry says which one its member pointer has.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_is,        // int (LPCREATESTRUCT)
    AfxSig_vv,        // void ()
    AfxSig_bD,        // BOOL (CDC*)
    AfxSig_vwp,       // void (UINT, CPoint)
    AfxSig_vwii,      // void (UINT, int, int)
    AfxSig_vii,       // void (int, int)
    AfxSig_vw_ptr,    // void (UINT_PTR)
    AfxSig_vOWNER,    // void (int, LPDRAWITEMSTRUCT)
    AfxSig_vMEASURE,  // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_vwww,      // void (UINT, UINT, UINT)
    AfxSig_vW,        // void (CWnd*)
    AfxSig_vwWb,      // void (UINT, CWnd*, BOOL)
    AfxSig_vbw,       // void (BOOL, UINT)
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM)
    AfxSig_vwwS,      // void (UINT, UINT, CScrollBar*)
    AfxSig_cmd_v,     // command: void ()
    AfxSig_cmd_range, // command range: void (UINT)
    AfxSig_cmd_ui,    // command update: void (CCmdUI*)
    AfxSig_notify,    // void (NMHDR*, LRESULT*)
};

// A handler's member pointer, kept with its own type; the entry's signature says which one is set.
union AfxHandler {
    AFX_PMSG pfn;
    int (CWnd::*is)(LPCREATESTRUCT);
    void (CWnd::*vv)();
    BOOL (CWnd::*bD)(CDC*);
    void (CWnd::*vwp)(UINT, CPoint);
    void (CWnd::*vwii)(UINT, int, int);
    void (CWnd::*vii)(int, int);
    void (CWnd::*vw_ptr)(UINT_PTR);
    void (CWnd::*vOWNER)(int, LPDRAWITEMSTRUCT);
    void (CWnd::*vMEASURE)(int, LPMEASUREITEMSTRUCT);
    void (CWnd::*vwww)(UINT, UINT, UINT);
    void (CWnd::*vW)(CWnd*);
    void (CWnd::*vwWb)(UINT, CWnd*, BOOL);
    void (CWnd::*vbw)(BOOL, UINT);
    LRESULT (CWnd::*lwl)(WPARAM, LPARAM);
    void (CCmdTarget::*cmd_v)();
    void (CCmdTarget::*cmd_range)(UINT);
    void (CCmdTarget::*cmd_ui)(CCmdUI*);
    void (CCmdTarget::*notify)(NMHDR*, LRESULT*);
    void (CWnd::*vwwS)(UINT, UINT, CScrollBar*);
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT_PTR nSig;
    AfxHandler handler;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command notification codes as the framework routes them.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        using ThisClass [[maybe_unused]] = theClass; /* a map without entries names no member */            \
        using TheBaseClass = baseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        0, 0, 0, 0, AfxSig_end, {}                                                                                     \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// An entry for a window message; the handler must have the shape the message's macro names.
#define SCRIVELARK_ON(message, sig, type, member)                                                                      \
    {message, 0, 0, 0, AfxSig_##sig, {.sig = static_cast<type>(&ThisClass::member)}},

#define ON_WM_CREATE() SCRIVELARK_ON(WM_CREATE, is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() SCRIVELARK_ON(WM_DESTROY, vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() SCRIVELARK_ON(WM_NCDESTROY, vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() SCRIVELARK_ON(WM_CLOSE, vv, void (CWnd::*)(), OnClose)
#define ON_WM_PAINT() SCRIVELARK_ON(WM_PAINT, vv, void (CWnd::*)(), OnPaint)
#define ON_WM_ERASEBKGND() SCRIVELARK_ON(WM_ERASEBKGND, bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_LBUTTONDOWN() SCRIVELARK_ON(WM_LBUTTONDOWN, vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() SCRIVELARK_ON(WM_LBUTTONUP, vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() SCRIVELARK_ON(WM_LBUTTONDBLCLK, vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_MOUSEMOVE() SCRIVELARK_ON(WM_MOUSEMOVE, vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_SIZE() SCRIVELARK_ON(WM_SIZE, vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() SCRIVELARK_ON(WM_MOVE, vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() SCRIVELARK_ON(WM_TIMER, vw_ptr, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_DRAWITEM() SCRIVELARK_ON(WM_DRAWITEM, vOWNER, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM()                                                                                            \
    SCRIVELARK_ON(WM_MEASUREITEM, vMEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_KEYDOWN() SCRIVELARK_ON(WM_KEYDOWN, vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() SCRIVELARK_ON(WM_KEYUP, vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() SCRIVELARK_ON(WM_CHAR, vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SETFOCUS() SCRIVELARK_ON(WM_SETFOCUS, vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() SCRIVELARK_ON(WM_KILLFOCUS, vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() SCRIVELARK_ON(WM_CAPTURECHANGED, vW, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_ACTIVATE() SCRIVELARK_ON(WM_ACTIVATE, vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_SHOWWINDOW() SCRIVELARK_ON(WM_SHOWWINDOW, vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_VSCROLL() SCRIVELARK_ON(WM_VSCROLL, vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_HSCROLL() SCRIVELARK_ON(WM_HSCROLL, vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)

#define ON_MESSAGE(message, memberFxn) SCRIVELARK_ON(message, lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)
#define ON_COMMAND(id, memberFxn)                                                                                      \
    {WM_COMMAND, CN_COMMAND,   (UINT)(id),                                                                             \
     (UINT)(id), AfxSig_cmd_v, {.cmd_v = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},
#define ON_CONTROL(code, id, memberFxn)                                                                                \
    {WM_COMMAND, (UINT)(code), (UINT)(id),                                                                             \
     (UINT)(id), AfxSig_cmd_v, {.cmd_v = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    {WM_COMMAND,     CN_COMMAND,       (UINT)(id),                                                                     \
     (UINT)(idLast), AfxSig_cmd_range, {.cmd_range = static_cast<void (CCmdTarget::*)(UINT)>(&ThisClass::memberFxn)}},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id),                                                                     \
     (UINT)(id), AfxSig_cmd_ui,        {.cmd_ui = static_cast<void (CCmdTarget::*)(CCmdUI*)>(&ThisClass::memberFxn)}},
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    {                                                                                                                  \
        WM_NOTIFY,     (UINT)(code),                                                                                   \
        (UINT)(id),    (UINT)(id),                                                                                     \
        AfxSig_notify, {.notify = static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn)}},

// What a command-update handler is told, and what it answers.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnabled = TRUE;
    BOOL m_bEnableChanged = FALSE;
    int m_nCheck = 0;

    virtual void Enable(BOOL on = TRUE)
    {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    virtual void SetCheck(int check = 1) { m_nCheck = check; }
    virtual void SetRadio(BOOL on = TRUE) { m_nCheck = on ? 1 : 0; }
    virtual void SetText(LPCTSTR) {}
    // Asks the target's handlers; with disableIfNoHandler, a command nobody handles is disabled.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AfxHandler pmf;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    // Finds a command (or command-update) handler in the map and calls it; with handlerInfo, only
    // says whether there is one.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    friend class CWnd;
};

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // Calling through a null CWnd* is undefined in C++, so unlike the framework these need an object.
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object of a window: its own when the framework made it, otherwise a stand-in that stays
    // valid until the outermost message loop next goes idle, even when the window goes first.
    static CWnd* FromHandle(HWND window);
    static CWnd* FromHandlePermanent(HWND window);
    BOOL Attach(HWND window);
    HWND Detach();

    // A null class name means the framework's own window class (double clicks, no background).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                          int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PostNcDestroy();

    // Message handling.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The message being handled, given to the window's original procedure.
    LRESULT Default();
    static const MSG* GetCurrentMessage();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // State and geometry.
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ScreenToClient(LPRECT lpRect) const;
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

    // Painting.
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
    void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);

    // Scrolling: the standard scroll bars (SB_HORZ, SB_VERT) and the contents.
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
    int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE)
    {
        ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
    }
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
    {
        ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
    }
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr)
    {
        ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
    }
    int ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate, LPRECT lpRectUpdate,
                       UINT flags);

    // Input.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CWnd* SetFocus();
    static CWnd* GetFocus();
    static CWnd* GetActiveWindow();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

    // Relations and text.
    CWnd* GetParent() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetWindowText(LPCTSTR lpszString) { ::SetWindowTextW(m_hWnd, lpszString); }
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    static CWnd* FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Dialog data exchange (platform/afx_dialog.h): UpdateData runs DoDataExchange inside the
    // framework's exception frame and answers FALSE when a routine failed.
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Attaches this object to an existing window and routes the window's messages through it.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    // Centres the window over its owner (or the screen).
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // The dialog calls on this window's controls.
    void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
    UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
    void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck)
    {
        ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck);
    }
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
    }
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const
    {
        return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
    }
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemTextW(m_hWnd, nID, lpszString); }
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
    }

    // The framework's handlers, for derived classes to call: each hands the message on as it came.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCaptureChanged(CWnd* pWnd);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // SetWindowPos's places in the z-order.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // The window procedure of every framework window.
    static LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    const AFX_MSGMAP* GetMessageMap() const override;
    // The window's procedure before the framework took it over.
    WNDPROC m_pfnSuper = nullptr;

private:
    explicit CWnd(HWND constantHandle) : m_hWnd(constantHandle) {}
    void FinishNcDestroy();
    friend struct AfxWindowAttach;
};

// A DC for WM_PAINT (BeginPaint/EndPaint), for the client area and for the whole window.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd = nullptr;
};

// The application objects: the one thread of the program and the application on it.
class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: runs until WM_QUIT, then ExitInstance; returns its result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnIdle(LONG lCount);
    virtual CWnd* GetMainWnd() { return m_pMainWnd; }
    // Takes and handles one message; FALSE at WM_QUIT.
    virtual BOOL PumpMessage();
};

class CCommandLineInfo;
class CDocTemplate;
class CDocument;

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Without a name, the application's name is string 57344 (AFX_IDS_APP_TITLE) of the resources.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    int ExitInstance() override;

    // Document templates (platform/afx_docview.h); the application deletes them when it goes.
    void AddDocTemplate(CDocTemplate* pTemplate);
    CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
    // The profile key; the program keeps no profile values, so this only records the names.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Fills rCmdInfo from the program's command line (platform::SetCommandLine).
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // New document or open the named one; FALSE when that fails or leaves no main window.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    void OnFileNew();
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();
    // Sets the application's name from the resources when none was given.
    void SetCurrentHandles();

private:
    CString m_appName;
    CString m_registryKey;
    std::vector<CDocTemplate*> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
LPCTSTR AfxGetAppName();
void AfxPostQuitMessage(int nExitCode);
// The framework's start, for the launcher: with another instance of the program running on the
// same device root, that one is brought to the front and this one ends (0) before InitInstance;
// otherwise InitInstance, then the message loop (Run) when it succeeded, then ExitInstance, whose
// result is returned. The command line comes from platform::SetCommandLine.
int AfxWinMain();
// Routes a message through the PreTranslateMessage of its window and the window's parents up to
// the main window; TRUE when one of them handled it.
BOOL AfxPreTranslateMessage(MSG* pMsg);
// The next window made on this thread is attached to pWnd from its first message on (as Create
// does); AfxUnhookWindowCreate ends that and answers whether a window was attached.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
