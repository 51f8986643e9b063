// The Pocket PC shell's calls for dialogs and controls: full-screen dialogs (SHInitDialog), the
// soft-key menu bar across the bottom of the screen (SHCreateMenuBar), the OK button on the task bar
// (SHDoneButton) and the tap-and-hold gesture (SHRecognizeGesture).
#pragma once

#include "platform/aygshell_camera.h"
#include "platform/win32_menu.h"
#include "platform/win32_types.h"
#include "platform/win32_window.h"

// SHInitDialog.
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
using PSHINITDLGINFO = SHINITDLGINFO*;

// Sizes the dialog to the screen below the task bar (SHIDIF_SIZEDLG: also above a menu bar the
// dialog has; SHIDIF_SIZEDLGFULLSCREEN: down to the screen's bottom) and shows the OK button for it
// with SHIDIF_DONEBUTTON.
BOOL SHInitDialog(PSHINITDLGINFO info);

// SHCreateMenuBar.
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    // A menu resource id, or with SHCMBF_HMENU a menu handle's value (handles fit in 31 bits).
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB; // out: the bar
    COLORREF clrBk;
};
using PSHMENUBARINFO = SHMENUBARINFO*;

// A soft-key bar across the bottom of the screen, owned by hwndParent and destroyed with it. Each
// top-level item of the menu is a key: a command item sends WM_COMMAND to hwndParent, a popup item
// opens its submenu above the key and sends the chosen command. cbSize is sizeof(SHMENUBARINFO);
// the device's size of 36 bytes is taken too.
BOOL SHCreateMenuBar(PSHMENUBARINFO info);

// SHDoneButton.
#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002

// Shows or hides the OK button at the right end of the task bar for the window; a tap on it sends
// WM_COMMAND IDOK to the window.
BOOL SHDoneButton(HWND window, DWORD state);

// SHRecognizeGesture: tap and hold.
#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010

#define GN_CONTEXTMENU 1000

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown; // client coordinates of the press
    DWORD dwFlags;
};
using PSHRGINFO = SHRGINFO*;

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction; // screen coordinates, ready for TrackPopupMenu
    DWORD dwItemSpec;
};
using PNMRGINFO = NMRGINFO*;

// Called while the stylus is pressed (typically from WM_LBUTTONDOWN). Waits, running the message
// loop, until the stylus has been held still for the hold time (a ring of dots grows around the
// point meanwhile), or until it moves away or is lifted, which leaves its message in the queue
// for the window and answers 0. A recognised hold answers GN_CONTEXTMENU with SHRG_RETURNCMD;
// otherwise GN_CONTEXTMENU goes as WM_NOTIFY (NMRGINFO) to the parent of hwndClient with
// SHRG_NOTIFYPARENT, or to hwndClient itself, and the answer is the notification's result.
DWORD SHRecognizeGesture(PSHRGINFO info);
