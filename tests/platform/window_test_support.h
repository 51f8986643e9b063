// A window class for the window tests that writes down every message it gets, and lets a test
// decide what a window answers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/headless_device.h"

namespace window_test {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording windows got, in order.
std::vector<Seen>& Log();
// Only the messages of one kind (or of some kinds), in order.
std::vector<Seen> Only(std::initializer_list<UINT> messages);
std::vector<UINT> Messages(HWND window, std::initializer_list<UINT> messages);

// A test's own answer for a message; return true when handled (result set).
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
void SetHandler(Handler handler);

// Registers the recording classes on the current screen: "Recorder" (plain, white background),
// "DblRecorder" (with CS_DBLCLKS).
void RegisterRecorders();
HWND MakeTopLevel(RECT rect, DWORD style = WS_POPUP | WS_VISIBLE, const wchar_t* className = L"Recorder");
HWND MakeChild(HWND parent, RECT rect, int id, DWORD style = WS_CHILD | WS_VISIBLE,
               const wchar_t* className = L"Recorder");

// A headless device with the recording classes and one full-screen recording window below the
// task bar; the test's handler is dropped at the end.
class RecorderWindowTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        RegisterRecorders();
        window = MakeTopLevel({0, 26, 480, 640});
        screen.RunUntilIdle();
    }
    void TearDown() override
    {
        SetHandler(nullptr);
        HeadlessDeviceTest::TearDown();
    }
    HWND window = nullptr;
};

} // namespace window_test
