// A fixture for the system controls: a headless device with one top-level window (a recorder that
// writes down every message, notifications included) to hold the controls, and the hands of a
// person: taps on a control, typing, keys held with others.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/win32.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/headless_device.h"

namespace controls_test {

class ControlsTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Make(const wchar_t* className, const wchar_t* text, DWORD style, RECT rect, int id, DWORD exStyle = 0);
    // A screen point inside a window's client area, (dx, dy) from its top-left corner; the
    // centre when dx and dy are negative.
    POINT At(HWND window, int dx = -1, int dy = -1) const;
    void Tap(HWND window, int dx = -1, int dy = -1) { screen.Tap(At(window, dx, dy)); }
    // Types each character as a key press that makes it.
    void Type(const std::wstring& text);
    // A key pressed while another (Shift, Ctrl) is held.
    void Chord(UINT held, UINT key);
    std::wstring TextOf(HWND window) const;

    // The WM_COMMAND notifications the parent got, as (control id, code), in order.
    std::vector<std::pair<int, int>> Commands() const;
    void ClearLog() { window_test::Log().clear(); }

    HWND parent = nullptr;
};

} // namespace controls_test
