/*
 * Gives each control test a parent window that records its messages, and turns test steps into
 * input and readable results. SetUp must run before Make, which places controls in that parent.
 * Type and Chord send keys through the shared screen, and Commands reads the parent's
 * notifications back from the log.
 */
#include "tests/platform/controls_test_support.h"

#include <cwctype>

namespace controls_test {

void ControlsTest::SetUp()
{
    window_test::RegisterRecorders();
    parent = window_test::MakeTopLevel({0, 26, 480, 640});
    screen.RunUntilIdle();
    ClearLog();
}

void ControlsTest::TearDown()
{
    // A handler may refer to a test's local variables, so it is dropped before the base class
    // cleans up.
    window_test::SetHandler(nullptr);
    HeadlessDeviceTest::TearDown();
}

HWND ControlsTest::Make(const wchar_t* className, const wchar_t* text, DWORD style, RECT rect, int id, DWORD exStyle)
{
    HWND control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                                   rect.right - rect.left, rect.bottom - rect.top, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    screen.RunUntilIdle();
    return control;
}

POINT ControlsTest::At(HWND window, int dx, int dy) const
{
    RECT client;
    GetClientRect(window, &client);
    // A negative offset means the middle in that direction, so 0 remains usable as the edge.
    POINT p{dx < 0 ? client.right / 2 : dx, dy < 0 ? client.bottom / 2 : dy};
    ClientToScreen(window, &p);
    return p;
}

void ControlsTest::Type(const std::wstring& text)
{
    for (wchar_t ch : text) {
        // Key codes for letters are the capitals: "a" goes out as key "A" with the character "a".
        // Punctuation shares one code and differs only by its character.
        UINT key = std::iswalnum(static_cast<wint_t>(ch)) ? static_cast<UINT>(std::towupper(static_cast<wint_t>(ch)))
                                                          : (ch == L' ' ? VK_SPACE : 0x07);
        screen.Key(key, ch);
    }
}

void ControlsTest::Chord(UINT held, UINT key)
{
    screen.KeyDown(held);
    screen.Key(key);
    screen.KeyUp(held);
}

std::wstring ControlsTest::TextOf(HWND window) const
{
    int length = GetWindowTextLengthW(window);
    // GetWindowTextW also writes a closing null, so the buffer is one longer and is trimmed
    // afterwards.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<std::pair<int, int>> ControlsTest::Commands() const
{
    std::vector<std::pair<int, int>> out;
    for (const window_test::Seen& s : window_test::Only({WM_COMMAND})) {
        if (s.window == parent)
            out.emplace_back(LOWORD(s.wParam), HIWORD(s.wParam));
    }
    return out;
}

} // namespace controls_test
