/*
 * Gives the dialog manager simple buttons, edits and lists to work with, and test scripts a few
 * input helpers. A button's check state and an edit's "all selected" flag live in the window's
 * GWL_USERDATA, while list strings sit in a map keyed by window handle. Taps, the space key and
 * BM_CLICK all lead to Click, which updates the checks by message and then notifies the parent.
 * The classes must be registered before a dialog that names them is created.
 */
#include "tests/platform/dialog_test_controls.h"

#include <map>

#include "platform/screen/host_screen.h"

namespace dialog_test {
namespace {

// The low four bits of a button's style hold its kind, and the bits above are flags. Kinds other
// than the four below answer as a plain button and only notify when clicked.
constexpr UINT kTypeMask = 0x0F;
constexpr UINT kPush = 0x00;
constexpr UINT kDefPush = 0x01;
constexpr UINT kAutoCheck = 0x03;
constexpr UINT kAutoRadio = 0x09;

UINT ButtonType(HWND w) { return static_cast<UINT>(GetWindowLongW(w, GWL_STYLE)) & kTypeMask; }

void Notify(HWND w, int code)
{
    SendMessageW(GetParent(w), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(w), code), reinterpret_cast<LPARAM>(w));
}

// The checks change before the parent is told, so a BN_CLICKED handler that asks for BM_GETCHECK
// sees the new state. The notification is sent, not posted, and comes last because the handler may
// destroy the window.
void Click(HWND w)
{
    UINT type = ButtonType(w);
    if (type == kAutoCheck) {
        SendMessageW(w, BM_SETCHECK, GetWindowLongW(w, GWL_USERDATA) ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == kAutoRadio) {
        // The automatic radio button checks itself and clears the others of its group.
        HWND first = w;
        // Walks back until first is a window with WS_GROUP, or the first sibling if none has it.
        // With A (WS_GROUP), B and C, a click on C moves first from C to B to A and stops there.
        for (HWND h = w; h && !(GetWindowLongW(first, GWL_STYLE) & WS_GROUP); h = GetWindow(h, GW_HWNDPREV))
            first = h;
        for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
            // The group's own first window carries WS_GROUP too, so only a later one marks the
            // start of the next group.
            if (h != first && (GetWindowLongW(h, GWL_STYLE) & WS_GROUP))
                break;
            if (ButtonType(h) == kAutoRadio)
                SendMessageW(h, BM_SETCHECK, h == w ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    Notify(w, BN_CLICKED);
}

LRESULT CALLBACK ButtonProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        switch (ButtonType(w)) {
        case kPush:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case kDefPush:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case kAutoRadio:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default:
            return DLGC_BUTTON;
        }
    case BM_SETCHECK:
        // Stores the state without notifying, so clearing the other radio buttons of a group sends
        // no extra BN_CLICKED.
        SetWindowLongW(w, GWL_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    case BM_GETCHECK:
        return GetWindowLongW(w, GWL_USERDATA);
    case BM_SETSTYLE: {
        LONG_PTR style = GetWindowLongW(w, GWL_STYLE);
        // Swaps only the kind and keeps flags such as WS_GROUP and WS_TABSTOP. The next
        // WM_GETDLGCODE answers with the new kind, which lets the dialog manager move the default
        // button.
        SetWindowLongW(w, GWL_STYLE, (style & ~static_cast<LONG_PTR>(kTypeMask)) | static_cast<LONG_PTR>(wParam));
        return 0;
    }
    case BM_CLICK:
        Click(w);
        return 0;
    case WM_LBUTTONUP:
        Click(w);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            Click(w);
        return 0;
    default:
        return DefWindowProcW(w, message, wParam, lParam);
    }
}

LRESULT CALLBACK EditProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case EM_SETSEL:
        // Only "select all" is remembered; any other range clears the flag.
        SetWindowLongW(w, GWL_USERDATA, wParam == 0 && lParam == -1 ? 1 : 0);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(w);
        return 0;
    case WM_CHAR: {
        int length = GetWindowTextLengthW(w);
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(w, text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        // With "12" selected as a whole, typing 5 gives "5"; without the selection it gives "125".
        // A backspace on a full selection finds the text already empty.
        if (GetWindowLongW(w, GWL_USERDATA))
            text.clear();
        SetWindowLongW(w, GWL_USERDATA, 0);
        if (wParam == 8) {
            if (!text.empty())
                text.pop_back();
        } else if (wParam >= 32) {
            text.push_back(static_cast<wchar_t>(wParam));
        }
        SetWindowTextW(w, text.c_str());
        return 0;
    }
    default:
        return DefWindowProcW(w, message, wParam, lParam);
    }
}

// The strings are copies. ListProc drops a window's entry on WM_NCDESTROY, so a reused handle does
// not inherit old strings.
std::map<HWND, std::vector<std::wstring>>& Lists()
{
    static std::map<HWND, std::vector<std::wstring>> lists;
    return lists;
}

LRESULT CALLBACK ListProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CB_ADDSTRING:
        Lists()[w].push_back(reinterpret_cast<const wchar_t*>(lParam));
        return static_cast<LRESULT>(Lists()[w].size() - 1);
    case WM_NCDESTROY:
        Lists().erase(w);
        return DefWindowProcW(w, message, wParam, lParam);
    default:
        return DefWindowProcW(w, message, wParam, lParam);
    }
}

// Does nothing for a name already registered, so every test may call RegisterStandInControls.
void Register(const wchar_t* name, WNDPROC proc)
{
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, name, &existing))
        return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

} // namespace

void RegisterStandInControls()
{
    Register(L"TestButton", ButtonProc);
    Register(L"TestEdit", EditProc);
    Register(L"TestList", ListProc);
}

std::vector<std::wstring> ListStrings(HWND list)
{
    // Uses find rather than indexing, so asking about a list without strings adds no entry.
    auto found = Lists().find(list);
    return found == Lists().end() ? std::vector<std::wstring>{} : found->second;
}

// All four events are queued in one step, with Shift held down around the whole Tab press.
void StepScript::ShiftTab()
{
    Then([] {
        platform::QueueKey(VK_SHIFT, true);
        platform::QueueKey(VK_TAB, true);
        platform::QueueKey(VK_TAB, false);
        platform::QueueKey(VK_SHIFT, false);
    });
}

POINT CentreOf(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace dialog_test
