// The device screen: its surface, its start and stop, and what was drawn on it since the last look.
#include <algorithm>

#include "platform/win32_gdi.h"
#include "platform/window/control_services.h"
#include "platform/window/modal_loop.h"
#include "platform/window/window_manager.h"

namespace platform {
namespace {

// Brings up and tears down one emulated display. StartScreen sizes the shared pixel buffer in the
// window manager's state, builds the desktop window as the root of the window tree, then registers
// classes and creates the shell windows on it; StopScreen undoes this in an order that keeps the
// pixels alive until the last DC is gone. Drawing reports its area through MarkScreenDirty, and a
// reader collects it with TakeDirtyScreenRects and copies from GetScreenPixels.
LRESULT DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

void DestroyEverything()
{
    auto& state = Wm();
    Window* desktop = WindowFromHandle(state.desktop);
    if (!desktop)
        return;
    // Front to back, as the shell closes windows; each takes its owned and child windows along.
    while (!desktop->children.empty()) {
        HWND top = desktop->children.front();
        // Both failure branches must shorten the child list, or the loop would meet the same front
        // handle again without end.
        if (!DestroyWindow(top)) {
            // A window already on its way out: drop it from the tree without more messages.
            if (WindowFromHandle(top))
                ForgetWindowTree(top);
            else
                desktop->children.erase(desktop->children.begin());
        }
        desktop = WindowFromHandle(state.desktop);
    }
}

} // namespace

const std::vector<ScreenSize>& SupportedScreenSizes()
{
    static const std::vector<ScreenSize> sizes = {{480, 640}, {240, 320}, {640, 480}, {480, 272}};
    return sizes;
}

bool IsSupportedScreenSize(int width, int height)
{
    const auto& sizes = SupportedScreenSizes();
    return std::any_of(sizes.begin(), sizes.end(),
                       [&](const ScreenSize& s) { return s.width == width && s.height == height; });
}

void EnsureScreen()
{
    // The fallback screen has no backend, so HostLibraryCredit then gives an empty credit.
    if (!Wm().started)
        StartScreen(480, 640, nullptr);
}

bool StartScreen(int width, int height, HostBackend* backend)
{
    if (!IsSupportedScreenSize(width, height))
        return false;
    // The size was checked first, so an unsupported request leaves a running screen untouched.
    if (Wm().started)
        StopScreen();
    auto& state = Wm();
    // Set before any window exists: GetSystemMetrics calls EnsureScreen, which would otherwise
    // start a second screen from inside this one.
    state.started = true;
    state.backend = backend;
    state.screenWidth = width;
    state.screenHeight = height;
    state.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    state.dirty.Clear();
    ResetQueue();
    ResetInputState();
    // The GDI surface keeps a raw pointer into the pixels, so it must be refreshed after they are
    // allocated and before anything draws.
    ScreenSurfaceChanged();

    auto desktopClass = std::make_shared<WindowClassRecord>();
    desktopClass->name = L"#32769";
    desktopClass->info.lpfnWndProc = DesktopProc;
    desktopClass->info.lpszClassName = desktopClass->name.c_str();
    desktopClass->info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BACKGROUND + 1));
    state.desktop = NewWindowObject(desktopClass, WS_VISIBLE, 0, nullptr);
    Window* desktop = WindowFromHandle(state.desktop);
    // Visible areas are clipped to each ancestor's client area, so an empty desktop would leave
    // nothing to draw on.
    desktop->rect = {0, 0, width, height};
    desktop->noActivate = true;

    RegisterShellClasses();
    if (SystemControls().registerClasses)
        SystemControls().registerClasses();
    CreateShellWindows();
    InvalidateScreenArea({0, 0, width, height});
    return true;
}

void StopScreen()
{
    auto& state = Wm();
    if (!state.started)
        return;
    DestroyEverything();
    ForgetHeldCloses();
    // Must come before the pixels are cleared, since open DCs draw straight into them. Freeing a
    // DC also marks its area dirty, which the later Clear drops.
    ReleaseAllDcs();
    ForgetWindowTree(state.desktop);
    state.desktop = nullptr;
    state.focus = nullptr;
    state.active = nullptr;
    state.capture = nullptr;
    UnregisterAllClasses();
    ResetQueue();
    ResetInputState();
    SetManualClock(0);
    state.pixels.clear();
    state.dirty.Clear();
    state.backend = nullptr;
    state.screenWidth = 0;
    state.screenHeight = 0;
    state.started = false;
    // With the buffer empty this sets the surface's bits to null, so no further screen DC can be
    // made.
    ScreenSurfaceChanged();
}

bool ScreenStarted() { return Wm().started; }

LibraryCredit HostLibraryCredit()
{
    HostBackend* backend = Wm().backend;
    return Wm().started && backend ? backend->Library() : LibraryCredit{};
}

ScreenPixels GetScreenPixels()
{
    auto& state = Wm();
    ScreenPixels pixels;
    if (!state.started)
        return pixels;
    pixels.width = state.screenWidth;
    pixels.height = state.screenHeight;
    pixels.stride = state.screenWidth * 4;
    pixels.bits = state.pixels.data();
    return pixels;
}

COLORREF GetScreenPixel(int x, int y)
{
    ScreenPixels pixels = GetScreenPixels();
    // A stopped screen has width and height 0, so this test also keeps the null bits from being
    // read.
    if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height)
        return CLR_INVALID;
    // Four bytes a pixel, blue first: on a 480-wide screen the pixel at (10, 2) starts at 2 * 1920
    // + 40 = 3880.
    const std::uint8_t* p = pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.stride + x * 4;
    return RGB(p[2], p[1], p[0]);
}

void MarkScreenDirty(const RectRegion& screenArea)
{
    RECT screen{0, 0, Wm().screenWidth, Wm().screenHeight};
    for (const RECT& r : screenArea) {
        // Clipped to the screen: a piece from x 470 to 500 on a 480-wide screen is recorded as 470
        // to 480.
        if (Wm().dirty.Add(RectIntersection(r, screen)))
            Wm().dirty.MergeToBoundsBeyond(kPendingAreaPieces);
    }
}

std::vector<RECT> TakeDirtyScreenRects()
{
    // Reading empties the record, so the next call reports only what was drawn in between.
    std::vector<RECT> rects = Wm().dirty.Rects();
    Wm().dirty.Clear();
    return rects;
}

} // namespace platform
