// The dialog class and DefDlgProc: the dialog procedure first, then the dialog manager's defaults
// (the default button, the focus that a dialog keeps while inactive, its font, its background).
#include "platform/dialog/dialog_manager.h"
#include "platform/handles/handle_side_table.h"
#include "platform/win32.h"

namespace platform {
namespace {

// Holds each dialog's DialogState by window handle: AddDialog puts it in and WM_NCDESTROY takes it
// out.
HandleSideTable<DialogState>& Dialogs()
{
    static HandleSideTable<DialogState> dialogs(HandleKind::Window);
    return dialogs;
}

// A control's answer to WM_GETDLGCODE.
UINT DialogCode(HWND control) { return control ? static_cast<UINT>(SendMessageW(control, WM_GETDLGCODE, 0, 0)) : 0; }

// The messages whose answer a dialog procedure returns itself instead of through DWL_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

HWND FindDefaultPushButton(HWND dialog)
{
    for (HWND control : DialogControlsInOrder(dialog)) {
        if (DialogCode(control) & DLGC_DEFPUSHBUTTON)
            return control;
    }
    return nullptr;
}

// An id stored by DM_SETDEFID wins; a stored 0 means none was set, and the first control that
// reports itself as the default button is used. A plain 0, without DC_HASDEFID, says there is no
// default.
LRESULT GetDefaultId(HWND dialog, DialogState* state)
{
    if (state && state->defaultId)
        return MAKELONG(state->defaultId, DC_HASDEFID);
    if (HWND button = FindDefaultPushButton(dialog))
        return MAKELONG(GetDlgCtrlID(button), DC_HASDEFID);
    return 0;
}

// Keeps at most one button drawn as default: the old one is found and restyled before the new one.
// A button that is already the default does not report DLGC_UNDEFPUSHBUTTON and is left alone. The
// id is stored even when no control has it.
void SetDefaultId(HWND dialog, DialogState* state, int id)
{
    HWND oldButton = FindDefaultPushButton(dialog);
    HWND newButton = GetDlgItem(dialog, id);
    if (oldButton && oldButton != newButton)
        SendMessageW(oldButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (newButton && (DialogCode(newButton) & DLGC_UNDEFPUSHBUTTON))
        SendMessageW(newButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    if (state)
        state->defaultId = id;
}

void SaveFocus(HWND dialog, DialogState* state)
{
    HWND focus = GetFocus();
    if (state && focus && IsChild(dialog, focus))
        state->savedFocus = focus;
}

// Leaves the focus alone when it is already inside the dialog. The saved control may have been
// destroyed, disabled or hidden in the meantime, in which case the first tab stop takes its place.
void RestoreFocus(HWND dialog, DialogState* state)
{
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus))
        return;
    HWND target = state ? state->savedFocus : nullptr;
    if (!target || !IsChild(dialog, target) || !IsWindowEnabled(target) || !IsWindowVisible(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        FocusDialogControl(target);
}

} // namespace

DialogState* FindDialog(HWND dialog) { return Dialogs().Find(dialog); }

DialogState* AddDialog(HWND dialog) { return Dialogs().Add(dialog); }

void EnsureDialogClass()
{
    WNDCLASSW existing;
    if (GetClassInfoW(nullptr, WC_DIALOG, &existing))
        return;
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcW;
    // Reserves the window's extra space that DWL_DLGPROC and DWL_MSGRESULT are read from and
    // written to.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    // The handheld's dialogs share the static controls' background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_STATIC + 1));
    wc.lpszClassName = WC_DIALOG;
    RegisterClassW(&wc);
}

void FocusDialogControl(HWND control)
{
    if (!control)
        return;
    // Selects the whole text of an edit-like control, so that typing replaces it.
    if (DialogCode(control) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

// Walks the children in z-order and puts a container's controls in the container's own place: A,
// page (B, C), D gives A, B, C, D. A hidden or disabled container is not entered and stands in the
// list as a single control.
std::vector<HWND> DialogControlsInOrder(HWND dialog)
{
    std::vector<HWND> controls;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        DWORD exStyle = static_cast<DWORD>(GetWindowLongW(child, GWL_EXSTYLE));
        DWORD style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        if ((exStyle & WS_EX_CONTROLPARENT) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            std::vector<HWND> inner = DialogControlsInOrder(child);
            controls.insert(controls.end(), inner.begin(), inner.end());
        } else {
            controls.push_back(child);
        }
    }
    return controls;
}

} // namespace platform

using namespace platform;

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongW(dialog, DWL_DLGPROC));
    if (proc) {
        // Cleared first, so a procedure that handles a message without setting a result answers 0
        // and not the previous message's result.
        SetWindowLongW(dialog, DWL_MSGRESULT, 0);
        INT_PTR handled = proc(dialog, message, wParam, lParam);
        if (AnswersDirectly(message))
            return handled;
        // The procedure may have destroyed the dialog, and then its extra space can no longer be
        // read.
        if (handled)
            return IsWindow(dialog) ? GetWindowLongW(dialog, DWL_MSGRESULT) : 0;
    }
    // Null while CreateWindowExW is still running, since the record is added only afterwards; the
    // cases below therefore check it.
    DialogState* state = FindDialog(dialog);
    switch (message) {
    case WM_INITDIALOG:
        return FALSE;
    case WM_CLOSE: {
        // Closing a dialog is the same as its Cancel button, unless that button is disabled.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        // Posted rather than sent, so the procedure handles it after WM_CLOSE has returned.
        // Without a Cancel button the command still goes out, with a null control handle.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            SaveFocus(dialog, state);
        else
            RestoreFocus(dialog, state);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog, state);
        return 0;
    case WM_SHOWWINDOW:
        // Hiding can take the focus away without a WM_ACTIVATE, so it is saved here too.
        if (!wParam)
            SaveFocus(dialog, state);
        return DefWindowProcW(dialog, message, wParam, lParam);
    case DM_GETDEFID:
        return GetDefaultId(dialog, state);
    case DM_SETDEFID:
        SetDefaultId(dialog, state, static_cast<int>(wParam));
        return TRUE;
    case WM_NEXTDLGCTL: {
        // With a non-zero low word of lParam, wParam is the control's handle; otherwise it is a
        // direction, where non-zero means the previous tab stop.
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
        FocusDialogControl(target);
        return 0;
    }
    case WM_GETFONT:
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case WM_SETFONT:
        if (state) {
            // An owned font is deleted when another replaces it. CreateDialogFromTemplate sends
            // the font already in the record, which must survive and stay owned.
            if (state->ownsFont && state->font != reinterpret_cast<HFONT>(wParam))
                DeleteObject(state->font);
            // Must run before the new font is stored, or the comparison would always hold and the
            // dialog would later delete a font belonging to the caller.
            state->ownsFont = state->ownsFont && state->font == reinterpret_cast<HFONT>(wParam);
            state->font = reinterpret_cast<HFONT>(wParam);
        }
        return 0;
    case WM_NCDESTROY:
        // The font goes before the record, because Remove ends the life of the state that names
        // it.
        if (state) {
            if (state->ownsFont && state->font)
                DeleteObject(state->font);
            Dialogs().Remove(dialog);
        }
        return DefWindowProcW(dialog, message, wParam, lParam);
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}
