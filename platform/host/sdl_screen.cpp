// The SDL window behind the device screen. The window shows the screen surface scaled by a whole
// factor, or shown smaller on a display too small for it at its own size; the left mouse button and touches (which SDL turns into mouse events) are the stylus,
// and keys become the device's hardware keys.
//
// The screen reaches the display through the window surface with SDL's 3D acceleration of that
// surface turned off: SDL then hands the pixels to the display server itself (shared memory on a
// local X server), where the accelerated path would start a software OpenGL driver with a thread
// per core and some hundred megabytes for a picture of a few hundred kilobytes. Only the
// rectangles drawn since the last look are copied and shown.
#include "platform/host/sdl_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unistd.h>

#include "platform/text/utf8.h"
#include "platform/win32_window.h"

namespace platform {
namespace {

// What TranslateMessage turns into WM_CHAR with its character, for text that no key of ours types.
constexpr UINT kVkPacket = 0xE7;

UINT VirtualKeyFromSdl(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Holds back what is written to standard error while SDL looks for its display: a driver that
// cannot connect complains in its own words, where the launcher says what is wrong in ours. What
// was held is passed on when the display was found after all.
class HeldStandardError {
public:
    HeldStandardError()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = m_file ? dup(STDERR_FILENO) : -1;
        if (m_saved >= 0)
            dup2(fileno(m_file), STDERR_FILENO);
    }

    ~HeldStandardError() { Release(false); }

    void Release(bool passOn)
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
        if (passOn) {
            std::rewind(m_file);
            char buffer[512];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, m_file))
                std::fwrite(buffer, 1, n, stderr);
        }
        std::fclose(m_file);
        m_file = nullptr;
    }

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

class SdlScreen final : public HostBackend {
public:
    SdlScreen(const LaunchOptions& options, SdlScreenHooks hooks)
        : m_options(options), m_hooks(std::move(hooks)), m_scale(options.scale)
    {
    }

    ~SdlScreen() override
    {
        for (SDL_Cursor* cursor : m_cursors) {
            if (cursor)
                SDL_FreeCursor(cursor);
        }
        if (m_window) {
            SDL_DestroyWindow(m_window);
            // SDL_Quit is left to the end of the process, which follows. On X11, SDL wakes its
            // own wait for events with a message to the window sent over a second connection;
            // one still on its way when the window goes fails with BadWindow, and SDL_Quit, which
            // reads that connection once more to close it, would hand the error to Xlib's default
            // handler, which ends the program with exit code 1 after a clean exit.
            return;
        }
        if (m_initialised)
            SDL_Quit();
    }

    bool Open(std::string* error, std::string* notice)
    {
        if (!ConnectToDisplay(error))
            return false;
        FitScaleToDisplay(notice);
        m_window = SDL_CreateWindow("Scrivelark", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, m_windowWidth,
                                    m_windowHeight, SDL_WINDOW_SHOWN);
        if (!m_window) {
            *error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        if (!SDL_GetWindowSurface(m_window)) {
            *error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        m_wakeEvent = SDL_RegisterEvents(1);
        SDL_StartTextInput();
        return true;
    }

    std::uint64_t NowMs() override { return SDL_GetTicks64(); }

    void Present(const std::vector<RECT>& dirty) override
    {
        ScreenPixels pixels = GetScreenPixels();
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!pixels.bits || !surface)
            return;
        if (m_shrunk) {
            PresentShrunk(pixels, surface);
            return;
        }
        // A window manager may have made the window smaller than asked for: draw what fits.
        LONG right = std::min(pixels.width, surface->w / m_scale);
        LONG bottom = std::min(pixels.height, surface->h / m_scale);
        m_shown.clear();
        for (const RECT& r : dirty) {
            RECT area{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min(r.right, right),
                      std::min(r.bottom, bottom)};
            if (area.right <= area.left || area.bottom <= area.top)
                continue;
            CopyToWindow(pixels, surface, area);
            m_shown.push_back({static_cast<int>(area.left) * m_scale, static_cast<int>(area.top) * m_scale,
                               static_cast<int>(area.right - area.left) * m_scale,
                               static_cast<int>(area.bottom - area.top) * m_scale});
        }
        // The X driver has handed the pixels to the server when this returns, so that "shown" (and
        // the idle signal that says so) is true.
        if (!m_shown.empty())
            SDL_UpdateWindowSurfaceRects(m_window, m_shown.data(), static_cast<int>(m_shown.size()));
    }

    bool WaitForInput(int timeoutMs) override
    {
        SDL_Event event;
        int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
        if (got)
            Handle(event);
        while (SDL_PollEvent(&event))
            Handle(event);
        FlushKeyDown();
        return true;
    }

    void InputIdle() override
    {
        if (m_hooks.inputIdle)
            m_hooks.inputIdle(m_received);
    }

    void Wake() override
    {
        SDL_Event event{};
        event.type = m_wakeEvent;
        SDL_PushEvent(&event);
    }

    void ShowCursorShape(CursorShape shape) override
    {
        auto index = static_cast<std::size_t>(shape);
        if (!m_cursors[index])
            m_cursors[index] =
                SDL_CreateSystemCursor(shape == CursorShape::Wait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
        if (m_cursors[index])
            SDL_SetCursor(m_cursors[index]);
    }

    LibraryCredit Library() const override
    {
        SDL_version linked{};
        SDL_GetVersion(&linked); // the library loaded at run time, not the headers built against
        return {L"SDL2",
                std::to_wstring(linked.major) + L"." + std::to_wstring(linked.minor) + L"." +
                    std::to_wstring(linked.patch),
                L"https://www.libsdl.org/",
                {L"Sam Lantinga and the SDL contributors"}};
    }

private:
    // Starts SDL's video on the display the environment names. The driver is chosen here rather
    // than left to SDL's search, which would end on a driver that shows nothing after the others
    // have printed why they could not connect.
    bool ConnectToDisplay(std::string* error)
    {
        std::string display = EnvironmentValue("DISPLAY");
        std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
        bool chosenByUser = !EnvironmentValue("SDL_VIDEODRIVER").empty();
        if (!chosenByUser) {
            if (!display.empty())
                SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
            else if (!wayland.empty())
                SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
            else {
                *error = "no display to show the device screen on: DISPLAY is not set";
                return false;
            }
        }
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        HeldStandardError held;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            if (chosenByUser)
                *error = std::string("no display to show the device screen on: ") + SDL_GetError();
            else if (!display.empty())
                *error = "no display server reachable at DISPLAY=\"" + display +
                    "\" (it is not running, or it refuses the connection)";
            else
                *error = "no display server reachable at WAYLAND_DISPLAY=\"" + wayland + "\"";
            return false;
        }
        held.Release(true);
        m_initialised = true;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            *error = std::string("no display to show the device screen on (video driver \"") +
                (driver ? driver : "none") + "\"); set DISPLAY";
            return false;
        }
        return true;
    }

    void FitScaleToDisplay(std::string* notice)
    {
        m_windowWidth = m_options.width * m_scale;
        m_windowHeight = m_options.height * m_scale;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
            return;
        int fitting = LargestFittingScale(m_options.width, m_options.height, m_scale, usable.w, usable.h);
        char text[200];
        if (fitting != m_scale) {
            std::snprintf(text, sizeof text,
                          "--scale %d makes a %dx%d window, larger than the %dx%d display; using --scale %d", m_scale,
                          m_options.width * m_scale, m_options.height * m_scale, usable.w, usable.h, fitting);
            *notice = text;
            m_scale = fitting;
            m_windowWidth = m_options.width * m_scale;
            m_windowHeight = m_options.height * m_scale;
        }
        if (m_windowWidth <= usable.w && m_windowHeight <= usable.h)
            return;
        // Not even one window pixel per device pixel fits: the window takes the largest size of
        // the screen's shape that does, and the screen is shown smaller in it.
        m_shrunk = true;
        if (static_cast<long>(m_options.width) * usable.h <= static_cast<long>(usable.w) * m_options.height) {
            m_windowHeight = usable.h;
            m_windowWidth = std::max(1, m_options.width * usable.h / m_options.height);
        } else {
            m_windowWidth = usable.w;
            m_windowHeight = std::max(1, m_options.height * usable.w / m_options.width);
        }
        std::snprintf(text, sizeof text, "the %dx%d screen is larger than the %dx%d display; showing it at %dx%d",
                      m_options.width, m_options.height, usable.w, usable.h, m_windowWidth, m_windowHeight);
        *notice = notice->empty() ? std::string(text) : *notice + "; " + text;
    }

    // The whole screen, shrunk into the whole window: a device pixel no longer has window pixels
    // of its own to copy a changed rectangle into, so every look shows all of it.
    void PresentShrunk(const ScreenPixels& pixels, SDL_Surface* surface)
    {
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels.bits, pixels.width, pixels.height, 32,
                                                               pixels.stride, SDL_PIXELFORMAT_RGB888);
        if (!view)
            return;
        SDL_Rect whole{0, 0, surface->w, surface->h};
        SDL_BlitScaled(view, nullptr, surface, &whole);
        SDL_FreeSurface(view);
        SDL_UpdateWindowSurfaceRects(m_window, &whole, 1);
    }

    // Copies a screen rectangle to the window surface, each device pixel as scale x scale window
    // pixels.
    void CopyToWindow(const ScreenPixels& pixels, SDL_Surface* surface, const RECT& area)
    {
        int width = static_cast<int>(area.right - area.left);
        int scale = m_scale;
        // The screen's rows are blue, green, red, unused: SDL's RGB888 on a little-endian host,
        // the format X servers of depth 24 give, copied row by row.
        if (SDL_BYTEORDER == SDL_LIL_ENDIAN && surface->format->format == SDL_PIXELFORMAT_RGB888) {
            auto* target = static_cast<std::uint8_t*>(surface->pixels);
            std::size_t rowBytes = static_cast<std::size_t>(width) * scale * 4;
            for (LONG y = area.top; y < area.bottom; ++y) {
                const std::uint8_t* source =
                    pixels.bits + static_cast<std::ptrdiff_t>(y) * pixels.stride + area.left * 4;
                std::uint8_t* row =
                    target + static_cast<std::ptrdiff_t>(y) * scale * surface->pitch + area.left * scale * 4;
                if (scale == 1) {
                    std::memcpy(row, source, rowBytes);
                    continue;
                }
                std::uint32_t pixel;
                auto* out = reinterpret_cast<std::uint32_t*>(row);
                for (int x = 0; x < width; ++x) {
                    std::memcpy(&pixel, source + x * 4, 4);
                    for (int k = 0; k < scale; ++k)
                        *out++ = pixel;
                }
                for (int k = 1; k < scale; ++k)
                    std::memcpy(row + static_cast<std::ptrdiff_t>(k) * surface->pitch, row, rowBytes);
            }
            return;
        }
        // Any other window format: SDL converts and scales from a view of the screen.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(pixels.bits, pixels.width, pixels.height, 32,
                                                               pixels.stride, SDL_PIXELFORMAT_RGB888);
        if (!view)
            return;
        int height = static_cast<int>(area.bottom - area.top);
        SDL_Rect from{static_cast<int>(area.left), static_cast<int>(area.top), width, height};
        SDL_Rect to{from.x * scale, from.y * scale, width * scale, height * scale};
        SDL_BlitScaled(view, &from, surface, &to);
        SDL_FreeSurface(view);
    }

    POINT DevicePoint(int x, int y) const
    {
        if (!m_shrunk)
            return {x / m_scale, y / m_scale};
        return {std::clamp(x * m_options.width / m_windowWidth, 0, m_options.width - 1),
                std::clamp(y * m_options.height / m_windowHeight, 0, m_options.height - 1)};
    }

    // A key press waits for the text it types, which SDL sends right after it, so that the two go
    // in as one key with its character (Shift+1 types "!", not "1").
    void FlushKeyDown()
    {
        if (m_keyDown)
            Queue(m_keyDown, true);
        m_keyDown = 0;
    }

    // Input from the user goes into the queue through these two, which count the releases for
    // the idle signal.
    void Queue(UINT key, bool down, wchar_t character = 0)
    {
        if (!down)
            ++m_received.keyReleases;
        QueueKey(key, down, character);
    }

    void Queue(StylusAction action, POINT point)
    {
        if (action == StylusAction::Up)
            ++m_received.lifts;
        QueueStylus(action, point);
    }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            ++m_received.closes;
            NoteOutsideRequest();
            if (m_hooks.closeRequested)
                m_hooks.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                ScreenPixels pixels = GetScreenPixels();
                Present({RECT{0, 0, pixels.width, pixels.height}});
            }
            // Keys held when the window loses the keyboard are let go, or Shift would stay down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                FlushKeyDown();
                for (UINT key : m_heldKeys)
                    QueueKey(key, false); // no release the user made
                m_heldKeys.clear();
            }
            // Minimising the window is the device's minimise (its title bar's X button).
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && m_hooks.minimized)
                m_hooks.minimized(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_hooks.minimized)
                m_hooks.minimized(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_pressed = true;
                Queue(StylusAction::Down, DevicePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // A stylus has no hover: only a pressed stylus moves.
            if (m_pressed)
                Queue(StylusAction::Move, DevicePoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_pressed) {
                m_pressed = false;
                Queue(StylusAction::Up, DevicePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
            FlushKeyDown();
            if (UINT key = VirtualKeyFromSdl(event.key.keysym.sym)) {
                m_keyDown = key;
                m_heldKeys.insert(key);
            }
            break;
        case SDL_KEYUP:
            FlushKeyDown();
            if (UINT key = VirtualKeyFromSdl(event.key.keysym.sym)) {
                Queue(key, false);
                m_heldKeys.erase(key);
            }
            break;
        case SDL_TEXTINPUT:
            for (wchar_t c : WideFromNarrow(event.text.text)) {
                if (m_keyDown) {
                    Queue(m_keyDown, true, c);
                    m_keyDown = 0;
                } else {
                    Queue(kVkPacket, true, c);
                    Queue(kVkPacket, false);
                }
            }
            break;
        default:
            break;
        }
    }

    LaunchOptions m_options;
    SdlScreenHooks m_hooks;
    int m_scale = 1;
    // The window's size: the screen's times the scale, or smaller when the screen is shown shrunk.
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    bool m_shrunk = false;
    bool m_initialised = false;
    SDL_Window* m_window = nullptr;
    SDL_Cursor* m_cursors[2] = {};
    std::vector<SDL_Rect> m_shown;
    Uint32 m_wakeEvent = 0;
    bool m_pressed = false;
    UINT m_keyDown = 0;
    std::set<UINT> m_heldKeys;
    InputCounts m_received;
};

} // namespace

std::unique_ptr<HostBackend> OpenSdlScreen(const LaunchOptions& options, SdlScreenHooks hooks, std::string* error,
                                           std::string* notice)
{
    auto screen = std::make_unique<SdlScreen>(options, std::move(hooks));
    if (!screen->Open(error, notice))
        return nullptr;
    return screen;
}

} // namespace platform
