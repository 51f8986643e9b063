// The dialog manager: dialogs made from templates, modal and modeless, the keyboard interface of
// dialogs (IsDialogMessage) and the calls that reach a dialog's controls by id.
//
// A template (DLGTEMPLATE or DLGTEMPLATEEX with its items) gives sizes in dialog units: a quarter
// of the dialog font's average character width across, an eighth of its height down. A template
// with DS_SETFONT names its font (its face mapped through the layer's font cache); without one the
// dialog uses the system font, whose units GetDialogBaseUnits gives. Template texts are UTF-16 and
// become wide text here.
#pragma once

#include "platform/win32_types.h"
#include "platform/win32_window.h"

// Templates. Both are packed to 16-bit boundaries, as the binary form is.
#pragma pack(push, 2)
struct DLGTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
};
struct DLGITEMTEMPLATE {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
};
#pragma pack(pop)
using LPDLGTEMPLATEW = DLGTEMPLATE*;
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;
using LPDLGTEMPLATE = DLGTEMPLATE*;
using LPCDLGTEMPLATE = const DLGTEMPLATE*;

// A dialog procedure answers TRUE for a message it handled (its result then in DWL_MSGRESULT,
// except for WM_INITDIALOG, whose answer says whether the dialog manager sets the focus).
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_3DLOOK 0x04L
#define DS_FIXEDSYS 0x08L
#define DS_NOFAILCREATE 0x10L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// The dialog class, and the window words a dialog keeps.
#define WC_DIALOG L"#32770"
#define DLGWINDOWEXTRA 30
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
#define DWLP_MSGRESULT DWL_MSGRESULT
#define DWLP_DLGPROC DWL_DLGPROC
#define DWLP_USER DWL_USER

// Dialog messages.
#define WM_NEXTDLGCTL 0x0028
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
#define DC_HASDEFID 0x534B

// Making dialogs. The indirect forms read a template the program built in memory.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam);
// Runs a modal dialog: the owner (the parent's top-level window) is disabled and the dialog's
// message loop runs until EndDialog; returns EndDialog's result, or -1 when the dialog could not
// be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent, DLGPROC dialogProc,
                                LPARAM initParam);
#define CreateDialogIndirectParam CreateDialogIndirectParamW
#define DialogBoxIndirectParam DialogBoxIndirectParamW
#define CreateDialogIndirectW(instance, dialogTemplate, parent, dialogProc)                                            \
    CreateDialogIndirectParamW(instance, dialogTemplate, parent, dialogProc, 0)
#define CreateDialogIndirect CreateDialogIndirectW
#define DialogBoxIndirectW(instance, dialogTemplate, parent, dialogProc)                                               \
    DialogBoxIndirectParamW(instance, dialogTemplate, parent, dialogProc, 0)
#define DialogBoxIndirect DialogBoxIndirectW

// Ends a modal dialog with a result (the loop ends when it next looks); a modeless dialog is only
// hidden. FALSE for a window that is not a dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The dialog class's procedure: the dialog procedure first, then the dialog manager's defaults.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcW

// The keyboard interface of a dialog: Tab and Shift+Tab over WS_TABSTOP controls, the arrow keys
// within a group, Enter for the default button, Escape for IDCANCEL. A message for the dialog or
// one of its controls is handled (dispatched) here and TRUE returned; any other gives FALSE.
BOOL IsDialogMessageW(HWND dialog, LPMSG msg);
#define IsDialogMessage IsDialogMessageW

// Dialog units.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();

// Controls by id.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int size);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// The next (or previous) control with WS_TABSTOP, visible and enabled, wrapping around.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of the control's group (WS_GROUP starts one).
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
#define GetDlgItemText GetDlgItemTextW
#define SetDlgItemText SetDlgItemTextW
#define SendDlgItemMessage SendDlgItemMessageW

// Dialogs from the program's resources (a template of type RT_DIALOG named by text or by number).
// A template that is damaged (cut short, counts past its end, a text without its terminator) is
// refused: no dialog, -1 from DialogBoxParam.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam);
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc, LPARAM initParam);
#define CreateDialogParam CreateDialogParamW
#define DialogBoxParam DialogBoxParamW
#define CreateDialogW(instance, templateName, parent, dialogProc)                                                      \
    CreateDialogParamW(instance, templateName, parent, dialogProc, 0)
#define CreateDialog CreateDialogW
#define DialogBoxW(instance, templateName, parent, dialogProc)                                                         \
    DialogBoxParamW(instance, templateName, parent, dialogProc, 0)
#define DialogBox DialogBoxW
