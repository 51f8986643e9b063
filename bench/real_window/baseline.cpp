// The real-window benchmark's baseline: the least an SDL program can do to show a stylus stroke
// from a picture in memory. It opens a window of the device screen's size, shows a screen-sized
// buffer through the window surface (3D acceleration of the surface off, the cheapest path SDL
// has), and for each batch of pressed mouse motion copies the rectangles the segments cover from the
// buffer to the surface and updates just those. It signals readiness and each handled batch as
// the program does (a line appended to the --notify-idle file), so that one script drives both.
//
//   real_window_baseline [--screen WxH] [--notify-idle FILE]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The margin the program's canvas adds around a segment for its pen.
constexpr int kPenMargin = 4;

struct Options {
    int width = 480;
    int height = 640;
    std::string notifyIdleFile;
};

bool Parse(int argc, char** argv, Options* options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        if (name == "--screen") {
            if (std::sscanf(argv[i + 1], "%dx%d", &options->width, &options->height) != 2 || options->width <= 0 ||
                options->height <= 0)
                return false;
        } else if (name == "--notify-idle") {
            options->notifyIdleFile = argv[i + 1];
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

void NotifyIdle(const Options& options)
{
    if (options.notifyIdleFile.empty())
        return;
    std::ofstream out(options.notifyIdleFile, std::ios::app);
    out << "idle\n";
}

void CopyRects(const std::vector<std::uint8_t>& buffer, int width, SDL_Surface* surface,
               const std::vector<SDL_Rect>& rects)
{
    auto* target = static_cast<std::uint8_t*>(surface->pixels);
    for (const SDL_Rect& r : rects) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::memcpy(target + static_cast<std::ptrdiff_t>(y) * surface->pitch + r.x * 4,
                        buffer.data() + (static_cast<std::ptrdiff_t>(y) * width + r.x) * 4,
                        static_cast<std::size_t>(r.w) * 4);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, &options)) {
        std::fprintf(stderr, "usage: real_window_baseline [--screen WxH] [--notify-idle FILE]\n");
        return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "real_window_baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Scrivelark baseline", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          options.width, options.height, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4) {
        std::fprintf(stderr, "real_window_baseline: no 32-bit window surface: %s\n", SDL_GetError());
        return 1;
    }
    // A screen of stripes, written once so that every page of the buffer is really held.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(options.width) * options.height * 4);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>((i / 4 / 7) * 37);

    SDL_Rect screen{0, 0, options.width, options.height};
    CopyRects(buffer, options.width, surface, {screen});
    SDL_UpdateWindowSurface(window);
    NotifyIdle(options);

    bool pressed = false;
    SDL_Point last{};
    std::vector<SDL_Rect> dirty;
    for (bool running = true; running;) {
        SDL_Event event;
        if (!SDL_WaitEvent(&event))
            break;
        bool input = false;
        do {
            switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                pressed = true;
                last = {event.button.x, event.button.y};
                input = true;
                break;
            case SDL_MOUSEBUTTONUP:
                pressed = false;
                input = true;
                break;
            case SDL_MOUSEMOTION:
                if (pressed) {
                    SDL_Point now{event.motion.x, event.motion.y};
                    SDL_Rect segment{std::min(last.x, now.x) - kPenMargin, std::min(last.y, now.y) - kPenMargin,
                                     std::abs(now.x - last.x) + 2 * kPenMargin + 1,
                                     std::abs(now.y - last.y) + 2 * kPenMargin + 1};
                    SDL_Rect clipped;
                    if (SDL_IntersectRect(&segment, &screen, &clipped))
                        dirty.push_back(clipped);
                    last = now;
                }
                input = true;
                break;
            default:
                break;
            }
        } while (SDL_PollEvent(&event));
        if (!dirty.empty()) {
            if (SDL_Surface* current = SDL_GetWindowSurface(window))
                surface = current;
            CopyRects(buffer, options.width, surface, dirty);
            SDL_UpdateWindowSurfaceRects(window, dirty.data(), static_cast<int>(dirty.size()));
            dirty.clear();
        }
        if (input)
            NotifyIdle(options);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
