// Menus, popup menus, cursors and icons.
//
// A menu is a list of items: strings, owner-drawn items (the owner measures and draws them through
// WM_MEASUREITEM and WM_DRAWITEM), separators and popups (an item that opens a submenu). Items are
// found by position or by command id (MF_BYPOSITION, MF_BYCOMMAND; by command the search goes into
// submenus). Destroying a menu destroys its submenus. Menu, cursor and icon handles are refused once
// destroyed, and a handle of another kind is refused, rather than followed.
//
// TrackPopupMenu shows a popup menu at a screen point and runs a modal loop until the user chooses
// an item with the stylus (press, move over the items, release on one) or the keys (arrows, Enter),
// or dismisses the menu with a tap outside it or Escape.
#pragma once

#include "platform/win32_gdi.h"
#include "platform/win32_resource.h"
#include "platform/win32_types.h"
#include "platform/win32_window.h"

// Item flags (AppendMenu, InsertMenu, ModifyMenu, EnableMenuItem, CheckMenuItem).
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_RIGHTJUSTIFY 0x00004000L
// The last item of a level in a menu template.
#define MF_END 0x00000080L

// Item types and states (MENUITEMINFO, extended menu templates).
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT

// MENUITEMINFO masks.
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using MENUITEMINFO = MENUITEMINFOW;
using LPMENUITEMINFOW = MENUITEMINFOW*;
using LPCMENUITEMINFOW = const MENUITEMINFOW*;

// TrackPopupMenu flags.
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

// TrackPopupMenuEx: a screen rectangle the popup must not cover.
struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

// Messages of the menu loop to the owner of a popup.
#define WM_INITMENU 0x0116
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212

// Menus.
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// newItem is the command id, or for MF_POPUP the submenu's handle; item is the text (MF_STRING),
// the item data (MF_OWNERDRAW) or nothing (MF_SEPARATOR).
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR newItem, LPCWSTR item);
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR item);
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR newItem, LPCWSTR item);
// RemoveMenu keeps a removed item's submenu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Both answer the item's previous state (MF_GRAYED/MF_DISABLED, MF_CHECKED), or -1 (as a DWORD)
// when there is no such item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
int GetMenuItemCount(HMENU menu);
// -1 (as a UINT) for a popup item, a missing position or a bad menu.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOW info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOW info);
#define AppendMenu AppendMenuW
#define InsertMenu InsertMenuW
#define ModifyMenu ModifyMenuW
#define GetMenuItemInfo GetMenuItemInfoW
#define SetMenuItemInfo SetMenuItemInfoW

// Menu templates (MENU and MENUEX resources, or the same bytes from memory). A template that is
// cut short, or whose items run past its end, is refused (null) instead of read beyond its block.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
HMENU LoadMenuIndirectW(const void* menuTemplate);
#define LoadMenu LoadMenuW
#define LoadMenuIndirect LoadMenuIndirectW
// The layer's bounded form behind both: the template's bytes and their number.
HMENU LoadMenuIndirectBytes(const void* menuTemplate, SIZE_T size);

// Popup menus. Without TPM_RETURNCMD the chosen item's command is posted to the owner as
// WM_COMMAND and the result says whether the menu was shown; with it the result is the chosen
// command, or 0 when the menu was dismissed.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* reserved2);
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);

// Cursors. The system cursors come from LoadCursorW without an instance; they are never destroyed.
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
#define LoadCursor LoadCursorW
// Makes the cursor current (null: no cursor) and answers the one that was current before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Moves the cursor's display count up or down; the cursor shows while the count is 0 or more.
int ShowCursor(BOOL show);
BOOL DestroyCursor(HCURSOR cursor);

// Icons.
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

#define LR_DEFAULTCOLOR 0x0000
#define LR_MONOCHROME 0x0001
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000

// Icons of the instance's icon resources (the group entry nearest the system icon size), or the
// system's icons without an instance.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
#define LoadIcon LoadIconW
// An icon or cursor from the bytes of one RT_ICON or RT_CURSOR resource: a device-independent
// bitmap of twice the image's height (the colour image, then its 1-bit mask). Cursors start with
// their hot spot (two WORDs). Malformed bytes are refused (null).
HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD version, int cx, int cy, UINT flags);
#define CreateIconFromResource(bits, size, icon, version) CreateIconFromResourceEx(bits, size, icon, version, 0, 0, 0)
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// cx or cy 0: the icon's own size, or the system icon size with DI_DEFAULTSIZE. A brush fills the
// icon's rectangle before the icon is drawn over it; step is unused (icons here have one frame).
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush, UINT flags);
