// Small window classes that answer the dialog manager as buttons and edits do (WM_GETDLGCODE,
// checks, clicks, typed text), so that the dialog manager is tested on its own, and shorthands for
// the headless screen's script of input steps that drives modal loops.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/host/headless_screen.h"
#include "platform/win32.h"

namespace dialog_test {

// "TestButton": push (BS_PUSHBUTTON, BS_DEFPUSHBUTTON), check box (BS_AUTOCHECKBOX) or radio
// button (BS_AUTORADIOBUTTON); a tap or BM_CLICK clicks it and tells the parent BN_CLICKED.
// "TestEdit": keeps typed characters; EM_SETSEL (0, -1) makes the next character replace all.
// "TestList": keeps the strings it is given with CB_ADDSTRING, in order (ListStrings).
void RegisterStandInControls();
std::vector<std::wstring> ListStrings(HWND list);

// Input steps for the program's loops, on the headless screen's script: each step is taken when
// a loop of the program waits for input.
class StepScript {
public:
    explicit StepScript(platform::HeadlessScreen& screen) : m_screen(screen) {}
    void Then(std::function<void()> step) { m_screen.Script().Call(std::move(step)); }
    void Key(UINT virtualKey, wchar_t character = 0) { m_screen.Script().Key(virtualKey, character); }
    void ShiftTab();
    void Type(const std::wstring& text) { m_screen.Script().Text(text); }
    void Tap(POINT screenPoint) { m_screen.Script().Tap(screenPoint); }
    bool Done() const { return m_screen.ScriptDone(); }

private:
    platform::HeadlessScreen& m_screen;
};

// The centre of a window on the screen.
POINT CentreOf(HWND window);

} // namespace dialog_test
