// Small window classes that answer the dialog manager as buttons and edits do (WM_GETDLGCODE,
// checks, clicks, typed text), so that the dialog manager is tested on its own, and a script of
// input steps for modal loops: each time a loop of the program waits for input, the next step
// queues some and the loop goes on.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/control_codes.h"
#include "platform/host/headless_screen.h"
#include "platform/win32.h"

namespace dialog_test {

// "TestButton": push (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), check box (BS_AUTOCHECKBOX) or radio
// button (BS_AUTORADIOBUTTON); a tap or BM_CLICK clicks it and tells the parent BN_CLICKED.
// "TestEdit": keeps typed characters; EM_SETSEL (0, -1) makes the next character replace all.
void RegisterStandInControls();

// Input steps for the program's loops. Install makes the screen run the next step whenever a
// loop waits; a loop that waits after the last step ends (the screen reports it as blocked).
class StepScript {
public:
    explicit StepScript(platform::HeadlessScreen& screen);
    ~StepScript();
    void Then(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    // Shorthands that queue input the way a person gives it.
    void Key(UINT virtualKey, wchar_t character = 0);
    void ShiftTab();
    void Type(const std::wstring& text);
    void Tap(POINT screenPoint);
    bool Done() const { return m_steps.empty(); }

private:
    platform::HeadlessScreen& m_screen;
    std::deque<std::function<void()>> m_steps;
};

// The centre of a window on the screen.
POINT CentreOf(HWND window);

} // namespace dialog_test
