// Window classes, creation and destruction, and the relations between windows.
#include <algorithm>
#include <cwctype>

#include "platform/text/character_locale.h"
#include "platform/window/window_hooks.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// Registers window classes, builds and tears down windows, and answers questions about the tree
// they form. CreateWindowExW finds the class, puts a window object into the handle table, links it
// to its parent, runs the creation hook and then sends the creation messages before showing it.
// DestroyWindow takes owned windows first, hands activation on, sends WM_DESTROY downwards and
// WM_NCDESTROY upwards, and removes the windows from the table. Windows refer to one another by
// HWND, and a window procedure can destroy windows, so pointers are looked up again after
// messages.
WindowCreationHook g_creationHook = nullptr;

std::wstring ClassKey(LPCWSTR name)
{
    return LowerCaseText(name ? name : L"");
}

// Atoms stand for class names passed as MAKEINTATOM values; this layer hands out none, so a value
// below 0x10000 is never a name.
bool IsNamePointer(LPCWSTR name) { return reinterpret_cast<std::uintptr_t>(name) >= 0x10000; }

std::shared_ptr<const WindowClassRecord> FindClass(LPCWSTR name)
{
    if (!name || !IsNamePointer(name))
        return nullptr;
    auto& classes = Wm().classes;
    auto found = classes.find(ClassKey(name));
    return found == classes.end() ? nullptr : found->second;
}

// New top-level windows go to the top of their group (topmost windows in front of the others);
// new child windows go to the bottom of their siblings, so that the first child made comes first
// when the children are walked, as dialogs expect for their tab order.
void LinkIntoParent(Window* w)
{
    Window* parent = WindowFromHandle(w->parent);
    auto& siblings = parent->children;
    if (!IsTopLevel(w)) {
        siblings.push_back(w->handle);
        return;
    }
    auto at = siblings.begin();
    // With topmost T1, T2 and normal A, B, a new normal window lands between T2 and A and a new
    // topmost one before T1.
    if (!(w->exStyle & WS_EX_TOPMOST)) {
        while (at != siblings.end()) {
            Window* s = WindowFromHandle(*at);
            if (!s || !(s->exStyle & WS_EX_TOPMOST))
                break;
            ++at;
        }
    }
    siblings.insert(at, w->handle);
}

void UnlinkFromParent(Window* w)
{
    if (Window* parent = WindowFromHandle(w->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w->handle), siblings.end());
    }
}

// Climbs from h towards the desktop, so it costs the depth of the tree, not its size. The root
// counts as inside itself; ownership is not followed, only parents.
bool InSubtree(HWND root, HWND h)
{
    for (Window* w = WindowFromHandle(h); w; w = WindowFromHandle(w->parent)) {
        if (w->handle == root)
            return true;
    }
    return false;
}

// Marks the whole subtree before the destroy messages go out, so that handlers can neither
// activate or focus these windows nor start destroying them again.
void MarkDestroying(Window* w)
{
    w->destroying = true;
    for (HWND child : w->children) {
        if (Window* c = WindowFromHandle(child))
            MarkDestroying(c);
    }
}

// WM_DESTROY goes to the window first and then down to its children, while all of them exist.
void SendDestroyMessages(HWND handle)
{
    if (!WindowFromHandle(handle))
        return;
    // Capture and focus leave while the window still exists, so that its own procedure or its
    // children's can hear WM_CAPTURECHANGED and WM_KILLFOCUS.
    ReleaseCaptureOf(handle);
    ForgetFocusOf(handle);
    SendTo(handle, WM_DESTROY);
    Window* w = WindowFromHandle(handle);
    if (!w)
        return;
    // Copied because the handlers may change the list while it is walked; handles that died
    // meanwhile are skipped on entry.
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        SendDestroyMessages(child);
}

// WM_NCDESTROY goes to the children first; after it the window is gone.
void FreeWindow(HWND handle)
{
    Window* w = WindowFromHandle(handle);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        FreeWindow(child);
    SendTo(handle, WM_NCDESTROY);
    w = WindowFromHandle(handle);
    if (!w)
        return;
    ForgetWindowInQueue(handle);
    ReleaseDcsOf(handle);
    UnlinkFromParent(w);
    // Last, because the handle table owns the object: w must not be used after this.
    RemoveHandle(HandleValue(handle), HandleKind::Window);
}

// Calls fn for every window below root (root included), children before their parent.
template <typename Fn>
void ForEachInTree(Window* root, Fn&& fn)
{
    // Walks the live child lists, so fn must not link or unlink windows.
    for (HWND child : root->children) {
        if (Window* c = WindowFromHandle(child))
            ForEachInTree(c, fn);
    }
    fn(root);
}

} // namespace

void SetWindowCreationHook(WindowCreationHook hook) { g_creationHook = hook; }

WindowManagerState& Wm()
{
    static WindowManagerState state;
    return state;
}

// The pointer does not own the window and is good only until the window leaves the table; keep the
// HWND and look it up again after anything that can run a window procedure.
Window* WindowFromHandle(HWND handle)
{
    // Only windows are ever registered under this kind, and they go only on the UI thread.
    return static_cast<Window*>(PeekHandle(HandleValue(handle), HandleKind::Window));
}

void ForgetWindowTree(HWND root)
{
    Window* w = WindowFromHandle(root);
    if (!w)
        return;
    std::vector<HWND> all;
    ForEachInTree(w, [&](Window* each) { all.push_back(each->handle); });
    // Only the root needs unlinking; the links below it go with their windows.
    UnlinkFromParent(w);
    for (HWND each : all)
        RemoveHandle(HandleValue(each), HandleKind::Window);
}

Window* DesktopWindowObject()
{
    EnsureScreen();
    return WindowFromHandle(Wm().desktop);
}

// Decided by the parent, not by WS_CHILD: a child window given to the desktop by SetParent counts
// as top-level with its style unchanged.
bool IsTopLevel(const Window* w) { return w->parent == Wm().desktop; }

// Calls the procedure directly, so the handler has finished, and may have destroyed the window,
// when this returns.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = WindowFromHandle(window);
    if (!w || !w->proc)
        return 0;
    return w->proc(window, message, wParam, lParam);
}

// The desktop: the root of the tree, painting the screen behind every window.
HWND NewWindowObject(std::shared_ptr<const WindowClassRecord> windowClass, DWORD style, DWORD exStyle, HWND parent)
{
    auto w = std::make_shared<Window>();
    std::uintptr_t value = AddHandle(HandleKind::Window, w);
    if (value == 0)
        return nullptr;
    w->handle = reinterpret_cast<HWND>(value);
    w->windowClass = std::move(windowClass);
    // Each window has its own copy, so replacing the procedure with SetWindowLongW leaves the
    // class and its other windows alone.
    w->proc = w->windowClass ? w->windowClass->info.lpfnWndProc : nullptr;
    w->style = style;
    w->exStyle = exStyle;
    w->parent = parent;
    return w->handle;
}

void UnregisterAllClasses() { Wm().classes.clear(); }

} // namespace platform

using namespace platform;

ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName || !IsNamePointer(windowClass->lpszClassName) ||
        !windowClass->lpszClassName[0] || !windowClass->lpfnWndProc)
        return 0;
    EnsureScreen();
    std::wstring key = ClassKey(windowClass->lpszClassName);
    if (Wm().classes.count(key))
        return 0;
    auto record = std::make_shared<WindowClassRecord>();
    record->name = windowClass->lpszClassName;
    if (windowClass->lpszMenuName && IsNamePointer(windowClass->lpszMenuName))
        record->menuName = windowClass->lpszMenuName;
    // The copy brings the caller's string pointers along, so the two assignments after it must
    // follow to aim them at the record's own strings, which live as long as the record.
    record->info = *windowClass;
    record->info.lpszClassName = record->name.c_str();
    record->info.lpszMenuName = record->menuName.empty() ? nullptr : record->menuName.c_str();
    Wm().classes.emplace(key, std::move(record));
    // Atoms are not used as names here; any non-zero value says the class exists.
    return static_cast<ATOM>(0xC000 + Wm().classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    auto record = FindClass(className);
    if (!record)
        return FALSE;
    bool inUse = false;
    if (Window* desktop = WindowFromHandle(Wm().desktop))
        ForEachInTree(desktop, [&](Window* w) { inUse = inUse || w->windowClass == record; });
    if (inUse)
        return FALSE;
    Wm().classes.erase(ClassKey(className));
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* windowClass)
{
    auto record = FindClass(className);
    if (!record)
        return FALSE;
    if (windowClass)
        *windowClass = record->info;
    return TRUE;
}

int GetClassNameW(HWND window, LPWSTR name, int size)
{
    Window* w = WindowFromHandle(window);
    if (!w || !name || size <= 0 || !w->windowClass)
        return 0;
    // One place is kept for the terminator: with size 5, BUTTON becomes BUTT and the result is 4.
    int count = std::min<int>(size - 1, static_cast<int>(w->windowClass->name.size()));
    std::wmemcpy(name, w->windowClass->name.c_str(), count);
    name[count] = 0;
    return count;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    EnsureScreen();
    auto windowClass = FindClass(className);
    if (!windowClass)
        return nullptr;
    auto& state = Wm();
    HWND linkParent = state.desktop;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        if (!WindowFromHandle(parent))
            return nullptr;
        linkParent = parent;
    } else if (parent && parent != state.desktop) {
        // A top-level window with a "parent" is owned by that window's top-level ancestor; the
        // desktop as "parent" means no owner.
        Window* p = WindowFromHandle(parent);
        if (!p)
            return nullptr;
        while (p && p->parent != state.desktop)
            p = WindowFromHandle(p->parent);
        if (!p)
            return nullptr;
        owner = p->handle;
    }
    // A default x also replaces y, and a default width also replaces height, whatever the caller
    // passed for them.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = state.screenWidth;
        height = state.screenHeight;
    }
    // Must follow the test above, since CW_USEDEFAULT is itself negative as an int; a width of -5
    // becomes 0.
    width = std::max(width, 0);
    height = std::max(height, 0);

    // The window starts hidden; WS_VISIBLE shows it once WM_CREATE has succeeded.
    bool visible = style & WS_VISIBLE;
    HWND handle = NewWindowObject(windowClass, style & ~(WS_VISIBLE | WS_MINIMIZE), exStyle, linkParent);
    Window* w = WindowFromHandle(handle);
    if (!w)
        return nullptr;
    w->owner = owner;
    w->instance = instance;
    w->id = reinterpret_cast<UINT_PTR>(menu);
    w->rect = {x, y, x + width, y + height};
    LinkIntoParent(w);

    // Runs before the first message: SendTo reads the procedure afresh each time, so a procedure
    // set by the hook already gets WM_NCCREATE.
    if (g_creationHook)
        g_creationHook(handle);

    // Carries the parent and style as the caller gave them, not the resolved owner or the stripped
    // style, but position and size after defaults.
    CREATESTRUCTW create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;

    // Refusal at this point ends in WM_NCDESTROY without WM_DESTROY; after WM_CREATE has refused
    // with -1, DestroyWindow sends both.
    if (!SendTo(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (WindowFromHandle(handle)) {
            MarkDestroying(WindowFromHandle(handle));
            FreeWindow(handle);
        }
        return nullptr;
    }
    if (!WindowFromHandle(handle))
        return nullptr;
    if (SendTo(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    w = WindowFromHandle(handle);
    // A window being torn down is still in the table, so the lookup alone does not tell.
    if (!w || w->destroying)
        return nullptr;
    RECT client = ClientSize(w);
    SendTo(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (!(w = WindowFromHandle(handle)))
        return nullptr;
    SendTo(handle, WM_MOVE, 0, MAKELPARAM(w->rect.left, w->rect.top));
    if (!WindowFromHandle(handle))
        return nullptr;
    if (visible)
        ShowWindow(handle, (style & WS_CHILD) ? SW_SHOWNA : SW_SHOW);
    return WindowFromHandle(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window)
{
    Window* w = WindowFromHandle(window);
    // A window already being destroyed is refused, so a WM_DESTROY handler that calls this again
    // for its own window gets FALSE and nothing runs twice.
    if (!w || w->destroying || window == Wm().desktop)
        return FALSE;
    // Owned windows go first, whole.
    std::vector<HWND> owned;
    // Collected first, because each destruction changes the desktop's child list. Windows owned by
    // these go in the recursion.
    for (HWND top : DesktopWindowObject()->children) {
        Window* t = WindowFromHandle(top);
        if (t && t->owner == window)
            owned.push_back(top);
    }
    for (HWND o : owned)
        DestroyWindow(o);
    if (!(w = WindowFromHandle(window)) || w->destroying)
        return FALSE;

    // Read now: once the window is gone, neither its place on the screen nor its owner can be
    // asked for.
    bool showing = IsShowing(w);
    RECT screenRect = WindowRectOnScreen(w);
    bool wasActive = Wm().active && InSubtree(window, Wm().active);
    HWND owner = w->owner;
    // Activation moves on before the window hears WM_DESTROY, as on the platform.
    if (wasActive)
        HandOnActivation(window, owner);
    if (!(w = WindowFromHandle(window)) || w->destroying)
        return FALSE;
    MarkDestroying(w);
    SendDestroyMessages(window);
    FreeWindow(window);
    if (wasActive && Wm().active == window)
        Wm().active = nullptr;
    if (showing)
        InvalidateScreenArea(screenRect);
    return TRUE;
}

BOOL IsWindow(HWND window) { return WindowFromHandle(window) != nullptr; }

HWND GetParent(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    // A pop-up's "parent" is its owner, as the platform reports it.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND child, HWND newParent)
{
    Window* w = WindowFromHandle(child);
    if (!w)
        return nullptr;
    HWND target = newParent ? newParent : Wm().desktop;
    // A window moved under its own descendant would close the parent chain into a loop, and climbs
    // such as InSubtree would never end.
    if (!WindowFromHandle(target) || InSubtree(child, target))
        return nullptr;
    HWND old = GetParent(child);
    bool showing = IsShowing(w);
    RECT before = WindowRectOnScreen(w);
    // Unlinking needs the old parent and linking the new one, so the assignment stays between
    // them. The rect is not converted: {10, 10, 50, 50} now counts from the new parent's client
    // origin.
    UnlinkFromParent(w);
    w->parent = target;
    LinkIntoParent(w);
    if (showing)
        InvalidateScreenArea(before);
    if (IsShowing(w))
        InvalidateScreenArea(WindowRectOnScreen(w));
    return old;
}

HWND GetDesktopWindow()
{
    EnsureScreen();
    return Wm().desktop;
}

HWND GetWindow(HWND window, UINT relation)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    Window* parent = WindowFromHandle(w->parent);
    if (!parent)
        return nullptr;
    const auto& siblings = parent->children;
    // The list is topmost first, so next means one further down: in A, B, C the next of B is C,
    // the previous is A, and C has no next.
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return (at == siblings.end() || at + 1 == siblings.end()) ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return (at == siblings.begin() || at == siblings.end()) ? nullptr : *(at - 1);
    default:
        return nullptr;
    }
}

// Climbs only through WS_CHILD windows, so an owned pop-up is not a child of its owner, and a
// window is not its own child.
BOOL IsChild(HWND parent, HWND window)
{
    Window* w = WindowFromHandle(window);
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent)
            return TRUE;
        w = WindowFromHandle(w->parent);
    }
    return FALSE;
}

namespace {
// Visits each window before its descendants. False means that the callback asked to stop and
// travels up through all levels; a window that the callback destroyed gives true, so its siblings
// are still visited.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    Window* w = WindowFromHandle(parent);
    if (!w)
        return true;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!WindowFromHandle(child))
            continue;
        if (!proc(child, lParam))
            return false;
        if (!EnumDescendants(child, proc, lParam))
            return false;
    }
    return true;
}
} // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    EnumDescendants(parent ? parent : GetDesktopWindow(), proc, lParam);
    return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    Window* desktop = DesktopWindowObject();
    std::wstring key = className ? ClassKey(className) : std::wstring();
    // Topmost first, so the front window wins when several match. A null class or title matches
    // any; titles compare exactly, class names without case.
    for (HWND top : desktop->children) {
        Window* w = WindowFromHandle(top);
        if (!w || w->destroying)
            continue;
        if (className && (!w->windowClass || ClassKey(w->windowClass->name.c_str()) != key))
            continue;
        if (windowName && w->text != windowName)
            continue;
        return top;
    }
    return nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    Window* w = WindowFromHandle(dialog);
    if (!w)
        return nullptr;
    // Direct children only, the first in list order on duplicate ids. The id is cut to an int, so
    // one stored from -1 is found as -1.
    for (HWND child : w->children) {
        Window* c = WindowFromHandle(child);
        if (c && static_cast<int>(c->id) == id)
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND window)
{
    Window* w = WindowFromHandle(window);
    if (!w || !(w->style & WS_CHILD))
        return 0;
    return static_cast<int>(w->id);
}

BOOL IsWindowEnabled(HWND window)
{
    Window* w = WindowFromHandle(window);
    return w && !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND window, BOOL enable)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        // The bit is set before the focus goes, so a WM_KILLFOCUS handler cannot set it back:
        // SetFocus refuses disabled windows.
        w->style |= WS_DISABLED;
        ReleaseCaptureOf(window);
        ForgetFocusOf(window);
    }
    SendTo(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

LONG_PTR GetWindowLongW(HWND window, int index)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(window));
    default:
        // An index is a key of its own, not a byte offset into shared storage; with 8 extra bytes,
        // 0 to 7 are accepted, and one never written reads 0.
        if (index >= 0 && w->windowClass && index < w->windowClass->info.cbWndExtra) {
            auto found = w->extraBytes.find(index);
            return found == w->extraBytes.end() ? 0 : found->second;
        }
        return 0;
    }
}

LONG_PTR SetWindowLongW(HWND window, int index, LONG_PTR value)
{
    Window* w = WindowFromHandle(window);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongW(window, index);
    switch (index) {
    case GWL_STYLE: {
        // The visible bit follows the style directly, as on the platform; the frame changes only
        // with SetWindowPos(SWP_FRAMECHANGED).
        DWORD style = static_cast<DWORD>(value);
        // The minimised state is kept in its own flag, and a caller's style cannot drop the
        // matching bit while that flag is set.
        if (w->minimized)
            style |= WS_MINIMIZE;
        w->style = style;
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_WNDPROC:
        // A null procedure is ignored, so the window goes on with its old one.
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_ID:
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    default:
        if (index >= 0 && w->windowClass && index < w->windowClass->info.cbWndExtra)
            w->extraBytes[index] = value;
        else
            return 0;
    }
    return old;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!WindowFromHandle(window))
        return FALSE;
    return SendTo(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int size)
{
    if (!text || size <= 0)
        return 0;
    text[0] = 0;
    if (!WindowFromHandle(window))
        return 0;
    return static_cast<int>(SendTo(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) { return static_cast<int>(SendTo(window, WM_GETTEXTLENGTH)); }

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calls the given procedure, not the window's current one. A replacement set with
    // SetWindowLongW can pass messages on to its predecessor this way; through SendTo it would
    // call itself.
    return proc ? proc(window, message, wParam, lParam) : 0;
}
