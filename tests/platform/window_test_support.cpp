/*
 * Records what the windows of a test receive and lets the test answer in their place. RecorderProc
 * adds each message to one shared log, then asks the current handler, and falls back to
 * DefWindowProcW if there is none or it declines. The log and the handler are statics that outlive
 * a test, so RegisterRecorders resets both and has to run before any window is made.
 */
#include "tests/platform/window_test_support.h"

#include <algorithm>

namespace window_test {
namespace {

Handler& CurrentHandler()
{
    static Handler handler;
    return handler;
}

LRESULT RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logged before the handler runs, so messages it sends in turn come after the one that caused
    // them.
    Log().push_back({window, message, wParam, lParam});
    if (CurrentHandler()) {
        LRESULT result = 0;
        if (CurrentHandler()(window, message, wParam, lParam, &result))
            return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}

std::vector<Seen> Only(std::initializer_list<UINT> messages)
{
    std::vector<Seen> out;
    for (const Seen& s : Log()) {
        if (std::find(messages.begin(), messages.end(), s.message) != messages.end())
            out.push_back(s);
    }
    return out;
}

std::vector<UINT> Messages(HWND window, std::initializer_list<UINT> messages)
{
    std::vector<UINT> out;
    for (const Seen& s : Only(messages)) {
        if (s.window == window)
            out.push_back(s.message);
    }
    return out;
}

void SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }

void RegisterRecorders()
{
    Log().clear();
    SetHandler(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecorderProc;
    wc.lpszClassName = L"Recorder";
    RegisterClassW(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = L"DblRecorder";
    RegisterClassW(&wc);
}

HWND MakeTopLevel(RECT rect, DWORD style, const wchar_t* className)
{
    // Takes edges and passes sizes: {0, 26, 480, 640} becomes 480 wide and 614 high.
    return CreateWindowExW(0, className, L"top", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
}

HWND MakeChild(HWND parent, RECT rect, int id, DWORD style, const wchar_t* className)
{
    // For a child window the menu argument carries its id.
    return CreateWindowExW(0, className, L"child", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                           nullptr);
}

} // namespace window_test
