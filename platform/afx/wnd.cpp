// CWnd: attaching objects to windows, creation and destruction, and message dispatch.
#include "platform/afx/afx_hooks.h"
#include "platform/afx/handle_map.h"
#include "platform/afx_controls.h"
#include "platform/afx_wnd.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_hooks.h"

namespace {


// The object waiting for its window. CreateEx or AfxHookWindowCreate sets it, and the creation
// hook clears it when it attaches, so a value that is still set after the creation call means no
// window was attached.
thread_local CWnd* t_creating = nullptr;
// The message being dispatched on this thread. Default reads it, so a handler can pass the message
// on without having all its parameters.
thread_local MSG t_current{};

constexpr const wchar_t* kDefaultClass = L"AfxWnd";

LPCTSTR DefaultWindowClass()
{
    WNDCLASSW existing;
    // Registration happens only when the lookup fails, so repeated calls are harmless. The class
    // uses the plain DefWindowProcW; AfxWndProc is put in per window by the creation hook.
    if (!GetClassInfoW(nullptr, kDefaultClass, &existing)) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProcW;
        // A class brush given as a system colour has to be the colour index plus one, so that
        // index zero is not taken for no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kDefaultClass;
        RegisterClassW(&wc);
    }
    return kDefaultClass;
}

bool PreTranslateHook(MSG* msg) { return AfxPreTranslateMessage(msg) != FALSE; }

} // namespace

// Windows and their CWnd objects; stand-ins for windows that no framework object owns.
struct AfxWindowMap {
    static CWnd* MakeStandIn(HWND window)
    {
        auto* standIn = new CWnd;
        standIn->m_hWnd = window;
        return standIn;
    }
    static void LetGo(CWnd* standIn) { standIn->m_hWnd = nullptr; } // it never destroys the window

    static CHandleMap<HWND, CWnd>& Get()
    {
        // The map is allocated once and never deleted, so CWnd objects with static lifetime can
        // still look themselves up in their destructors at program exit.
        static auto* map = new CHandleMap<HWND, CWnd>(platform::HandleKind::Window, {&MakeStandIn, &LetGo});
        return *map;
    }
};

// Attaches the object whose CreateEx is running to its new window before the first message.
struct AfxWindowAttach {
    static void Hook(HWND window)
    {
        CWnd* w = t_creating;
        if (!w)
            return;
        // Cleared before anything else, so that windows created from here on, such as children
        // made in OnCreate, are not attached to the same object.
        t_creating = nullptr;
        w->Attach(window);
        auto proc = reinterpret_cast<WNDPROC>(::GetWindowLongW(window, GWL_WNDPROC));
        if (proc != &CWnd::AfxWndProc) {
            // The class's own procedure is kept as the one to fall back on. For a system control
            // such as an edit box this is what makes it still behave as one: messages without a
            // handler reach it through DefWindowProc.
            w->m_pfnSuper = proc;
            ::SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::AfxWndProc));
        }
    }
};

void AfxInstallHooks()
{
    platform::SetWindowCreationHook(&AfxWindowAttach::Hook);
    platform::SetPreTranslateHook(&PreTranslateHook);
    platform::SetIdleHook(&AfxIdleStep);
}

// For windows made by some call other than CreateEx. AfxUnhookWindowCreate has to follow the
// creation call, or the next window made on this thread would be attached to pWnd.
void AfxHookWindowCreate(CWnd* pWnd)
{
    AfxInstallHooks();
    t_creating = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    // The hook clears t_creating when it attaches, so null here means the window was made. The
    // reset covers a failed creation, whose object must not be picked up by a later window.
    BOOL attached = t_creating == nullptr;
    t_creating = nullptr;
    return attached;
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These four hold special values for SetWindowPos's insert-after argument and not real windows,
// which is why the destructor leaves them alone.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    // CWnd has no entries of its own, only the end marker that stops the search loops. The base
    // map is given as a function, so the chain does not depend on the order of static
    // initialization.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, {}}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::~CWnd()
{
    if (this == &wndTop || this == &wndBottom || this == &wndTopMost || this == &wndNoTopMost)
        return;
    // An object that goes while its window lives takes the window along, as the framework does.
    if (m_hWnd && AfxWindowMap::Get().LookupPermanent(m_hWnd) == this && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    // Normally the handle is already null here, because WM_NCDESTROY ran FinishNcDestroy during
    // DestroyWindow. The call is for a handle that is left over, so that the map keeps no pointer
    // to a deleted object. PostNcDestroy called from inside this destructor is CWnd's empty one,
    // so a derived version cannot delete the object a second time.
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window) { return AfxWindowMap::Get().LookupPermanent(window); }

CWnd* CWnd::FromHandle(HWND window) { return AfxWindowMap::Get().FromHandle(window); }

BOOL CWnd::Attach(HWND window)
{
    // An object holds one window at a time: a second Attach fails and leaves the first in place
    // until Detach.
    if (!window || m_hWnd)
        return FALSE;
    m_hWnd = window;
    AfxWindowMap::Get().SetPermanent(window, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    if (window)
        AfxWindowMap::Get().RemovePermanent(window, this);
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = DefaultWindowClass();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // A refusal ends in PostNcDestroy like any other failed creation, so a self-deleting object
    // may be gone when FALSE comes back.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // An override of PreCreateWindow that does not call the base may leave the class empty.
    if (!cs.lpszClass)
        cs.lpszClass = DefaultWindowClass();
    AfxInstallHooks();
    t_creating = this;
    HWND window = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                    cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // A class that does not exist never made a window to attach to; the object is cleaned up as
    // after a window's end, so that a self-deleting object does not leak.
    if (t_creating == this) {
        t_creating = nullptr;
        PostNcDestroy();
        return FALSE;
    }
    // Nothing of the object may be touched here. If WM_CREATE was refused, the window has already
    // gone through WM_NCDESTROY and a self-deleting object no longer exists; only the local handle
    // is tested.
    return window != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The rectangle's edges become a size: left 10, top 20, right 110, bottom 70 gives a window of
    // 100 by 50 at (10, 20). A child window's id travels in the menu argument, as CreateWindowEx
    // expects.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Create makes child windows only.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // WM_NCDESTROY arrives before this returns, so an object whose PostNcDestroy deletes it must
    // not be used after the call.
    return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

// Runs after the handlers for WM_NCDESTROY, the last message a window gets. PostNcDestroy has to
// come last, since it may delete the object; the map entry and the application's main window
// pointer are cleared before that. The end of the main window also ends the message loop.
void CWnd::FinishNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        app->m_pMainWnd = nullptr;
    }
    Detach();
    m_pfnSuper = nullptr;
    PostNcDestroy();
}

LRESULT CALLBACK CWnd::AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* w = FromHandlePermanent(hWnd);
    if (!w)
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // Handlers send messages that come back through here before the outer one is finished. Saving
    // and restoring keeps Default in the outer handler on its own message.
    MSG saved = t_current;
    t_current = MSG{hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = w->WindowProc(message, wParam, lParam);
    // The handler may have detached or deleted the object, so the map is asked again before w is
    // used.
    if (message == WM_NCDESTROY && FromHandlePermanent(hWnd) == w)
        w->FinishNcDestroy();
    t_current = saved;
    return result;
}

const MSG* CWnd::GetCurrentMessage() { return &t_current; }

LRESULT CWnd::Default() { return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (!lParam) {
        // A menu or posted command: zero is no command, and a command whose update handler
        // disables it is dropped here.
        if (nID == 0)
            return FALSE;
        // The update handler is asked at the moment of the command, so one that arrives by
        // accelerator or by posting is held back just like a greyed menu item. TRUE marks it as
        // handled, so it goes no further.
        CCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 1 for an accelerator and 0 for a menu. For wParam 0x00010064 the id is
        // 100 and the code 1, which is replaced here so that both sources reach the same handler.
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The search goes from the most derived class to its bases and stops at the first entry whose
    // code matches and whose id range, both ends included, holds the sender. Entries in a derived
    // class therefore hide those of its bases.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == WM_NOTIFY && e->nSig == AfxSig_notify && e->nCode == header->code &&
                header->idFrom >= e->nID && header->idFrom <= e->nLastID) {
                (this->*e->handler.notify)(header, pResult);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Finds the handler for a message and unpacks wParam and lParam for its signature. FALSE means
// nobody handled it, and WindowProc then calls the default procedure; *pResult is written only
// when TRUE is returned.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    for (const AFX_MSGMAP* map = GetMessageMap(); map && !entry;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // Signatures from AfxSig_cmd_v upward are left out here, so the order of the signature
            // values matters: one for a window message has to lie below it.
            if (e->nMessage == message && e->nSig < AfxSig_cmd_v) {
                entry = e;
                break;
            }
        }
    }
    if (!entry)
        return FALSE;
    LRESULT result = 0;
    const AfxHandler& h = entry->handler;
    switch (entry->nSig) {
    case AfxSig_is:
        result = (this->*h.is)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_vv:
        (this->*h.vv)();
        break;
    case AfxSig_bD:
        result = (this->*h.bD)(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    // Coordinates are signed, as the mouse can be left of or above the client area. For lParam
    // 0x0010FFFF this gives x = -1 and y = 16, where LOWORD would give 65535.
    case AfxSig_vwp:
        (this->*h.vwp)(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_vwii:
        (this->*h.vwii)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vii:
        (this->*h.vii)(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case AfxSig_vw_ptr:
        (this->*h.vw_ptr)(static_cast<UINT_PTR>(wParam));
        break;
    case AfxSig_vOWNER:
        (this->*h.vOWNER)(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case AfxSig_vMEASURE:
        (this->*h.vMEASURE)(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        result = TRUE;
        break;
    case AfxSig_vwww:
        (this->*h.vwww)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vW: {
        // WM_CAPTURECHANGED names the new window in lParam, the focus messages in wParam.
        HWND other = reinterpret_cast<HWND>(message == WM_CAPTURECHANGED ? lParam : static_cast<LPARAM>(wParam));
        (this->*h.vW)(CWnd::FromHandle(other));
        break;
    }
    case AfxSig_vwWb:
        (this->*h.vwWb)(LOWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        break;
    case AfxSig_vbw:
        (this->*h.vbw)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        break;
    case AfxSig_lwl:
        result = (this->*h.lwl)(wParam, lParam);
        break;
    case AfxSig_vwwS:
        // A scroll bar control names itself in lParam; a standard bar sends none.
        (this->*h.vwwS)(LOWORD(wParam), HIWORD(wParam), AfxScrollBarFromHandle(reinterpret_cast<HWND>(lParam)));
        break;
    default:
        return FALSE;
    }
    *pResult = result;
    return TRUE;
}
