// The SDL window behind the device screen. The window shows the screen surface scaled by a whole
// factor; the left mouse button and touches (which SDL turns into mouse events) are the stylus,
// and keys become the device's hardware keys.
#include "platform/host/sdl_screen.h"

#include <SDL.h>

#include <cstring>

#include "platform/win32_window.h"

namespace platform {
namespace {

// Characters that TranslateMessage makes from the key itself; everything else typed arrives as
// text and goes in as VK_PACKET with its character.
bool TypedByKey(std::uint32_t codePoint)
{
    return (codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
        (codePoint >= '0' && codePoint <= '9') || codePoint == ' ';
}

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

// UTF-8 text from SDL into code points.
std::vector<std::uint32_t> CodePoints(const char* text)
{
    std::vector<std::uint32_t> out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        std::uint32_t c = *p;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
        ++p;
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            c = (c << 6) | (*p & 0x3F);
        out.push_back(c);
    }
    return out;
}

class SdlScreen final : public HostBackend {
public:
    SdlScreen(const LaunchOptions& options, SdlScreenHooks hooks) : m_options(options), m_hooks(std::move(hooks)) {}

    ~SdlScreen() override
    {
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        if (m_initialised)
            SDL_Quit();
    }

    bool Open(std::string* error)
    {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            *error = std::string("no display to show the device screen on: ") + SDL_GetError();
            return false;
        }
        m_initialised = true;
        // Without a display SDL may pick a driver that draws nowhere; a window nobody sees is no use.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
            *error = std::string("no display to show the device screen on (video driver \"") +
                (driver ? driver : "none") + "\"); set DISPLAY or WAYLAND_DISPLAY";
            return false;
        }
        int scale = m_options.scale;
        m_window = SDL_CreateWindow("Scrivelark", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    m_options.width * scale, m_options.height * scale, SDL_WINDOW_SHOWN);
        if (!m_window) {
            *error = std::string("cannot open the window: ") + SDL_GetError();
            return false;
        }
        // The software renderer's present has reached the display server when it returns, so that
        // "shown" (and the idle signal that says so) is true; the screen is small enough for it.
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer) {
            *error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        // ARGB8888 is blue, green, red, alpha in memory on little-endian hosts: the surface's layout.
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      m_options.width, m_options.height);
        if (!m_texture) {
            *error = std::string("cannot make the screen texture: ") + SDL_GetError();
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
        if (!pixels.bits)
            return;
        for (const RECT& r : dirty) {
            SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
            if (area.w <= 0 || area.h <= 0)
                continue;
            const std::uint8_t* first = pixels.bits + static_cast<std::ptrdiff_t>(r.top) * pixels.stride + r.left * 4;
            SDL_UpdateTexture(m_texture, &area, first, pixels.stride);
        }
        Show();
    }

    bool WaitForInput(int timeoutMs) override
    {
        SDL_Event event;
        int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
        if (got)
            Handle(event);
        while (SDL_PollEvent(&event))
            Handle(event);
        return true;
    }

    void InputIdle() override
    {
        if (m_hooks.inputIdle)
            m_hooks.inputIdle();
    }

    void Wake() override
    {
        SDL_Event event{};
        event.type = m_wakeEvent;
        SDL_PushEvent(&event);
    }

private:
    void Show()
    {
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }

    POINT DevicePoint(int x, int y) const { return {x / m_options.scale, y / m_options.scale}; }

    void Handle(const SDL_Event& event)
    {
        switch (event.type) {
        case SDL_QUIT:
            if (m_hooks.closeRequested)
                m_hooks.closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                Show();
            // Minimising the window is the device's minimise (its title bar's X button).
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && m_hooks.minimized)
                m_hooks.minimized(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED && m_hooks.minimized)
                m_hooks.minimized(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                m_pressed = true;
                QueueStylus(StylusAction::Down, DevicePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // A stylus has no hover: only a pressed stylus moves.
            if (m_pressed)
                QueueStylus(StylusAction::Move, DevicePoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && m_pressed) {
                m_pressed = false;
                QueueStylus(StylusAction::Up, DevicePoint(event.button.x, event.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (UINT vk = VirtualKeyFromSdl(event.key.keysym.sym))
                QueueKey(vk, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            for (std::uint32_t c : CodePoints(event.text.text)) {
                if (TypedByKey(c))
                    continue;
                QueueKey(kVkPacket, true, static_cast<wchar_t>(c));
                QueueKey(kVkPacket, false);
            }
            break;
        default:
            break;
        }
    }

    LaunchOptions m_options;
    SdlScreenHooks m_hooks;
    bool m_initialised = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    Uint32 m_wakeEvent = 0;
    bool m_pressed = false;
};

} // namespace

std::unique_ptr<HostBackend> OpenSdlScreen(const LaunchOptions& options, SdlScreenHooks hooks, std::string* error)
{
    auto screen = std::make_unique<SdlScreen>(options, std::move(hooks));
    if (!screen->Open(error))
        return nullptr;
    return screen;
}

} // namespace platform
