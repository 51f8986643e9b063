// The window manager's own state: the window tree, the classes, focus and capture, the screen.
// Internal to the platform layer.
//
// Every window lives in one tree under the desktop window. A window's children are kept in z-order,
// the topmost first. Top-level windows are the desktop's children, with the WS_EX_TOPMOST ones in
// front. Windows always clip their children and their siblings: a window never draws over a
// window above it or outside its ancestors' client areas.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry/rect_region.h"
#include "platform/handles/handle_table.h"
#include "platform/screen/host_screen.h"
#include "platform/win32_window.h"

namespace platform {

struct WindowClassRecord {
    std::wstring name;
    std::wstring menuName;
    WNDCLASSW info{}; // lpszClassName and lpszMenuName point into the strings above
};

// Windows live in the layer's handle table, which owns them from creation until WM_NCDESTROY.
struct Window : HandleObject {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassRecord> windowClass;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;      // the desktop for a top-level window
    HWND owner = nullptr;       // top-level windows only
    std::vector<HWND> children; // topmost first
    RECT rect{};                // the whole window, in the parent's client coordinates (screen for top-level)
    std::wstring text;
    UINT_PTR id = 0; // child windows: the control id; top-level: the menu handle's value
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::map<int, LONG_PTR> extraBytes;
    // Painting.
    RectRegion update; // client coordinates
    bool erasePending = false;
    bool frameDirty = false;
    bool internalPaint = false;
    // Life cycle.
    bool destroying = false;
    bool minimized = false;
    // The shell's own windows never take activation or the keyboard.
    bool noActivate = false;
    // The standard scroll bars' ranges and positions (platform/system_controls), made on first use.
    std::shared_ptr<void> scrollBars;
};

struct WindowManagerState {
    std::map<std::wstring, std::shared_ptr<const WindowClassRecord>> classes; // key: lower-case name
    HWND desktop = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // A stylus press in a window's frame (a scroll bar being tracked): until the stylus is lifted,
    // its moves and the lift go to that window as non-client messages with this hit-test code.
    HWND nonClientCapture = nullptr;
    LRESULT nonClientCaptureHit = 0;
    // The screen.
    int screenWidth = 0;
    int screenHeight = 0;
    std::vector<std::uint8_t> pixels;
    // Read by other threads that post messages (to wake the backend's wait).
    std::atomic<HostBackend*> backend{nullptr};
    RectRegion dirty;
    bool started = false;
};

WindowManagerState& Wm();

// Makes sure a screen exists: code that creates windows without starting one gets the default
// device screen without a backend (a clock that stands still until a test moves it).
void EnsureScreen();

Window* WindowFromHandle(HWND handle);
// Makes a bare window object (no messages sent) and returns its handle (null when the handle table
// is full); the caller links it in.
HWND NewWindowObject(std::shared_ptr<const WindowClassRecord> windowClass, DWORD style, DWORD exStyle, HWND parent);
// Takes the window and everything below it out of the handle table without any message (the
// screen's end, a window already on its way out).
void ForgetWindowTree(HWND root);
void UnregisterAllClasses();
Window* DesktopWindowObject();
bool IsTopLevel(const Window* w);

// Frame widths that a window's styles take from its rectangle, as left/top/right/bottom insets.
RECT FrameInsets(DWORD style, DWORD exStyle);
// DefWindowProc's WM_NCHITTEST: which part of the window a screen point is on (HTCLIENT, HTVSCROLL...).
LRESULT NonClientHitTest(const Window* w, POINT screen);

POINT WindowOriginOnScreen(const Window* w);
RECT WindowRectOnScreen(const Window* w);
RECT ClientRectOnScreen(const Window* w);
POINT ClientOriginOnScreen(const Window* w);
RECT ClientSize(const Window* w); // (0, 0, width, height)

// Visible and not minimised, and so are all its ancestors.
bool IsShowing(const Window* w);

// The part of the screen where the window's client area (or the whole window) shows: inside
// every ancestor's client area, minus every window above it and minus its own showing children.
RectRegion VisibleScreenArea(const Window* w, bool wholeWindow);

// Invalidates, with erasing, whatever shows inside a screen rectangle: every showing window's client
// and frame. Used when windows appear, move or disappear.
void InvalidateScreenArea(const RECT& screenRect);

// Beyond this many pieces an area waiting to be painted or presented merges into its bounding box:
// repainting a little more is cheaper than keeping a long list. Only such areas merge; clips and
// visible areas stay exact.
constexpr std::size_t kPendingAreaPieces = 32;

// The one way into a window's update area (client coordinates; null for the whole client area).
void AddToUpdateArea(Window* w, const RECT* clientRect, bool erase);
bool NeedsPaint(const Window* w);

// Drawing through a screen DC touched these screen rectangles.
void MarkScreenDirty(const RectRegion& screenArea);

// Messages to a window (checked; 0 for a window that is gone).
LRESULT SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Input from the backend, waiting in the queue until a message loop takes it.
struct RawInput {
    bool isKey = false;
    StylusAction action = StylusAction::Move;
    POINT screenPoint{};
    UINT virtualKey = 0;
    bool down = false;
    wchar_t character = 0;
};
// Turns input into the message it means now (target window, client coordinates, double clicks);
// false when no window takes it. With commit, the button, key and double-click state move on.
bool ResolveInput(const RawInput& input, DWORD time, MSG* out, bool commit);
// The character TranslateMessage makes of a key press.
wchar_t CharacterForKey(const MSG& keyDown);

// The clock behind GetTickCount and the timers.
std::uint64_t NowMs();
// The clock of a screen without a backend, which only a test moves.
void SetManualClock(std::uint64_t ms);

// Presents what was drawn and, after input, tells the backend that the queue went idle.
void QueueWentIdle();
// Milliseconds until the next timer is due (0: due now), or -1 without timers.
int MillisecondsToNextTimer();

// Hooks into the queue for window destruction (timers, posted messages, capture).
void ForgetWindowInQueue(HWND window);
void ResetQueue();
void ResetInputState();
void ReleaseCaptureOf(HWND window);
// Activation: `how` is WA_ACTIVE or WA_CLICKACTIVE; a window that is hidden or destroyed while
// active hands activation on to its owner, or to nobody, after hearing WA_INACTIVE.
HWND ActivateWindow(HWND window, WPARAM how);
void HandOnActivation(HWND leaving, HWND owner);
void ForgetFocusOf(HWND window);

// The GDI side of the screen: a DC drawing on the screen surface with its client origin and visible
// part in screen coordinates, and its end.
HDC CreateScreenSurfaceDC(POINT origin, const RectRegion& visible);
void DeleteScreenSurfaceDC(HDC dc);
void ScreenSurfaceChanged(); // the screen's pixels were (re)made

// Screen DCs handed out by GetDC, GetWindowDC and BeginPaint.
void ReleaseDcsOf(HWND window);
void ReleaseAllDcs();

// Painting the frame and the background (DefWindowProc's WM_NCPAINT and WM_ERASEBKGND).
void PaintFrame(Window* w);
void EraseBackground(Window* w, HDC dc);

// The shell's windows, made when the screen starts, and their looks.
void PaintTaskBar(HDC dc, const RECT& client);
void PaintSipButton(HDC dc, const RECT& client);
constexpr int kTaskBarHeight = 26;
void CreateShellWindows();
void RegisterShellClasses();

} // namespace platform
