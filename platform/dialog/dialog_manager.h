// The dialog manager's own state: what it keeps for each dialog window, and the steps that the
// creation, the modal loop, the keyboard interface and DefDlgProc share. Internal to the platform
// layer.
#pragma once

#include <vector>

#include "platform/dialog/dialog_template.h"
#include "platform/win32_dialog.h"
#include "platform/win32_gdi.h"

namespace platform {

struct DialogState {
    HFONT font = nullptr; // the template's font, or null for the system font
    bool ownsFont = false;
    int baseX = 0; // dialog base units in pixels (4 horizontal, 8 vertical dialog units)
    int baseY = 0;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND owner = nullptr;
    bool ownerDisabled = false; // the modal loop disabled the owner and must enable it again
    HWND savedFocus = nullptr;  // the control that had the keyboard when the dialog lost it
    int defaultId = 0;          // set by DM_SETDEFID; 0 means none was set
};

// The state of a dialog window, or null for any other window.
DialogState* FindDialog(HWND dialog);
// Starts the state of a new dialog window (null when the window is gone); it goes with the
// window's WM_NCDESTROY.
DialogState* AddDialog(HWND dialog);

// Registers the dialog class on the current screen when it is missing.
void EnsureDialogClass();

// Makes the dialog from a template that has been read: the window, its font, its controls, then
// WM_INITDIALOG. Null when the window or (without DS_NOFAILCREATE) a control cannot be made.
// `place`, when given, is the window's rectangle in pixels (the parent's client coordinates for a
// child), instead of the template's position and size.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND parent, DLGPROC dialogProc,
                              LPARAM initParam, const RECT* place = nullptr);

// Reads the template named `name` (a text or a number) from the module's RT_DIALOG resources,
// checked against the resource's size; false when it is missing or damaged.
bool LoadDialogTemplate(HINSTANCE instance, LPCWSTR name, DialogTemplate* out);

// Runs a dialog that exists as a modal one and destroys it at the end; returns its result.
INT_PTR RunModalDialog(HWND dialog, HWND parent);

// Base units of a font (null: the system font): the average width of the Latin letters and the
// font's height.
SIZE MeasureBaseUnits(HFONT font);

// Gives a control the keyboard as the dialog manager does: an edit's text is selected first.
void FocusDialogControl(HWND control);

// The controls of a dialog in tab order: its children in creation order, where a child dialog that
// holds controls of its own (WS_EX_CONTROLPARENT) stands for its controls.
std::vector<HWND> DialogControlsInOrder(HWND dialog);

} // namespace platform
