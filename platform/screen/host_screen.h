// The device screen and the backend that puts it somewhere.
//
// The window layer draws every window onto one screen surface (32 bits per pixel, blue-green-red,
// rows from the top) of the device's size. A backend shows that surface (a real window, or nothing
// for the headless screen), feeds the stylus and the keys into the message queue and gives the
// clock. StartScreen makes the surface, sets the system metrics and the display dpi and creates the
// shell's own windows ("HHTaskBar" and "MS_SIPBUTTON"); StopScreen destroys every window, forgets
// the queue, the timers and the window classes, and returns the layer to its unstarted state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/library_credits.h"
#include "platform/win32_types.h"

namespace platform {

// The pointer shapes the device shows over its screen (LoadCursor's IDC_ARROW and IDC_WAIT).
enum class CursorShape { Arrow, Wait };

class HostBackend {
public:
    virtual ~HostBackend() = default;

    // Milliseconds since some fixed moment; GetTickCount and the timers run from it.
    virtual std::uint64_t NowMs() = 0;
    // Shows the given screen rectangles of the surface (right and bottom exclusive).
    virtual void Present(const std::vector<RECT>& dirty) = 0;
    // Called when the queue has nothing to deliver: waits up to timeoutMs (or without limit for a
    // negative value) for input, which the backend feeds through QueueStylus and QueueKey. Returns
    // false when no input can ever come (the queue then ends the wait with WM_QUIT).
    virtual bool WaitForInput(int timeoutMs) = 0;
    // The queue went idle after input was handled (or for the first time, when the program is ready
    // for input) and the screen was presented.
    virtual void InputIdle() {}
    // Another thread posted a message: a WaitForInput in progress should return.
    virtual void Wake() {}
    // Shows the pointer shape over the screen (SetCursor); a backend without a pointer ignores it.
    virtual void ShowCursorShape(CursorShape shape) {}
    // Whether the clock runs by itself (Sleep waits on it) or only when a test moves it.
    virtual bool ClockRunsItself() const { return true; }
    // The library the backend shows the screen with, as it reports itself; none by default.
    virtual LibraryCredit Library() const { return {}; }
};

struct ScreenSize {
    int width = 480;
    int height = 640;
};

// The sizes the device comes in; the first is the default.
const std::vector<ScreenSize>& SupportedScreenSizes();
bool IsSupportedScreenSize(int width, int height);

// Starts the screen with the given backend (not owned; it must outlive StopScreen). Returns false
// for a size that the device does not come in.
bool StartScreen(int width, int height, HostBackend* backend);
void StopScreen();
bool ScreenStarted();

// The screen's pixels: width, height, stride in bytes and the rows, 4 bytes a pixel (B, G, R, x).
struct ScreenPixels {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint8_t* bits = nullptr;
};
ScreenPixels GetScreenPixels();
// The colour of one screen pixel as a COLORREF, or CLR_INVALID outside the screen.
COLORREF GetScreenPixel(int x, int y);

// Stylus and key input from the backend, in screen coordinates. Each becomes a message when the
// queue reaches it, going to the window under the stylus or the capturing window at that moment.
enum class StylusAction { Down, Move, Up };
void QueueStylus(StylusAction action, POINT screenPoint);
// character: what the key types (0 for none); WM_CHAR follows through TranslateMessage.
void QueueKey(UINT virtualKey, bool down, wchar_t character = 0);

// A request from outside that reaches the program as a posted message rather than as queued input
// (the real window's close): the queue's next idle counts as following input.
void NoteOutsideRequest();

// Screen rectangles drawn on since the last call (the backend presents them).
std::vector<RECT> TakeDirtyScreenRects();

} // namespace platform

#ifndef CLR_INVALID
#define CLR_INVALID 0xFFFFFFFF
#endif
