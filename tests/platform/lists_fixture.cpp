/*
 * Records what child controls report to a parent window and lets a test act while a nested message
 * loop is waiting. SetUp makes the fixture current and then creates the parent, whose window
 * procedure passes its messages through ListsParentAccess into the fixture's log. Codes and
 * Notifications read that log back, filtered by control. WhenWaiting hands the screen a handler
 * that runs one step per wait, and TearDown removes it before the windows go.
 */
#include "tests/platform/lists_fixture.h"

#include <memory>

namespace lists_test {
namespace {

// A window procedure has no fixture argument, so it finds the running test here. It is null
// outside SetUp to TearDown, and messages then get default handling.
ListsTest* g_current = nullptr;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

class ListsParentAccess {
public:
    static LRESULT Handle(ListsTest& test, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // A zero lParam means a menu or accelerator command, which has no control to log and is
        // left to default handling.
        if (message == WM_COMMAND && lParam != 0) {
            Heard h;
            h.message = WM_COMMAND;
            h.id = LOWORD(wParam);
            // The cast keeps the sign of negative codes: a high word of 0xFFFE becomes -2, not
            // 65534.
            h.code = static_cast<short>(HIWORD(wParam));
            test.heard.push_back(h);
            return 0;
        }
        if (message == WM_NOTIFY) {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            Heard h;
            h.message = WM_NOTIFY;
            h.id = static_cast<int>(header->idFrom);
            h.code = static_cast<int>(header->code);
            wchar_t className[32] = {};
            GetClassNameW(header->hwndFrom, className, 32);
            // The three excluded codes come with a bare NMHDR, so reading item fields would run
            // past its end. Their entries keep item at -1.
            if (std::wstring(className) == WC_LISTVIEWW && header->code != NM_SETFOCUS &&
                header->code != NM_KILLFOCUS && header->code != NM_RETURN) {
                const auto* record = reinterpret_cast<const NMLISTVIEW*>(lParam);
                h.item = record->iItem;
                h.subItem = record->iSubItem;
                h.newState = record->uNewState;
                h.oldState = record->uOldState;
                h.point = record->ptAction;
            }
            // Logged before the answer is asked for, so a change that the test vetoes is still
            // heard.
            test.heard.push_back(h);
            return test.notifyAnswer ? test.notifyAnswer(*header) : 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};

namespace {

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_current != nullptr)
        return ListsParentAccess::Handle(*g_current, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

HBITMAP MakeBitmap32(int width, int height, std::uint32_t** pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so pixel (x, y) is at y * width + x; 32-bit rows
    // need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    *pixels = static_cast<std::uint32_t*>(bits);
    return bitmap;
}

std::uint32_t PixelOf(COLORREF color)
{
    // A COLORREF holds red in its low byte while the bitmap holds blue there, so the two swap:
    // RGB(10, 20, 30) becomes 0x0A141E.
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) | (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
        GetBValue(color);
}

void ListsTest::SetUp()
{
    // Set before the window is created, so that the messages sent during creation already reach
    // this fixture.
    g_current = this;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = L"ListsParent";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_BTNFACE + 1));
    RegisterClassW(&wc);
    parent = CreateWindowExW(0, L"ListsParent", L"", WS_POPUP | WS_VISIBLE, 0, 26, 480, 614, nullptr, nullptr, nullptr,
                             nullptr);
    screen.RunUntilIdle();
}

void ListsTest::TearDown()
{
    // The steps may refer to locals of a test that has ended, so the handler goes first. The
    // fixture stays current until the base class has finished, for messages sent while it cleans
    // up.
    screen.SetWaitHandler(nullptr);
    HeadlessDeviceTest::TearDown();
    g_current = nullptr;
}

HWND ListsTest::MakeControl(const wchar_t* className, DWORD style, RECT rect, int id, const wchar_t* text)
{
    HWND control = CreateWindowExW(0, className, text, style | WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    screen.RunUntilIdle();
    // Drops whatever was heard during creation, and also anything still logged from controls made
    // earlier.
    heard.clear();
    return control;
}

POINT ListsTest::OnScreen(HWND window, POINT client)
{
    ClientToScreen(window, &client);
    return client;
}

std::vector<int> ListsTest::Codes(UINT message, int id) const
{
    std::vector<int> codes;
    for (const Heard& h : heard) {
        if (h.message == message && h.id == id)
            codes.push_back(h.code);
    }
    return codes;
}

std::vector<Heard> ListsTest::Notifications(int id, int code) const
{
    std::vector<Heard> out;
    for (const Heard& h : heard) {
        if (h.message == WM_NOTIFY && h.id == id && h.code == code)
            out.push_back(h);
    }
    return out;
}

void ListsTest::WhenWaiting(std::vector<std::function<void()>> steps)
{
    auto queue = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    // Shared, so that copies of the handler advance one counter instead of each starting again at
    // step 0.
    auto next = std::make_shared<std::size_t>(0);
    screen.SetWaitHandler([queue, next](int) {
        // Once the steps are used up the handler reports that it did nothing. Otherwise the
        // counter moves on before the step runs, so a step that itself waits gets the next step,
        // not itself again.
        if (*next >= queue->size())
            return false;
        (*queue)[(*next)++]();
        return true;
    });
}

} // namespace lists_test
