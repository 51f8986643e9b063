// A canvas on a headless device: a settings record, a top-level host window below the task bar and
// a bordered WndDrawPad inside it, driven by stylus input in canvas client coordinates.
#pragma once

#include <memory>

#include "controls/WndDrawPad.h"
#include "settings/Settings.h"
#include "tests/support/headless_device.h"

namespace test_support {

class CanvasTest : public HeadlessDeviceTest {
protected:
    static constexpr int kCanvasLeft = 20; // inside the host window's client area
    static constexpr int kCanvasTop = 30;
    static constexpr int kCanvasWidth = 200; // the window, border included
    static constexpr int kCanvasHeight = 160;

    void SetUp() override;
    void TearDown() override;

    // Creates the canvas with the record as it stands; tests change the record first when needed.
    void CreateCanvas(int penStyle = WndDrawPad::Medium, int colorIndex = 0);

    // Stylus input and the screen, in the canvas's client coordinates.
    POINT ToScreen(int x, int y) const;
    void Press(int x, int y) { screen.Press(ToScreen(x, y)); }
    void Move(int x, int y) { screen.MoveTo(ToScreen(x, y)); }
    void Release(int x, int y) { screen.Release(ToScreen(x, y)); }
    void Tap(int x, int y) { screen.Tap(ToScreen(x, y)); }
    COLORREF Shown(int x, int y) const;
    // The rectangle (client coordinates, right and bottom exclusive) of the pixels shown in `color`,
    // empty when there are none.
    RECT ShownBounds(COLORREF color) const;
    int ShownCount(COLORREF color) const;

    CSettings* settings = nullptr;
    CWnd* host = nullptr;
    WndDrawPad* canvas = nullptr;
};

} // namespace test_support
