/* Constants of the platform for resource scripts. The resource compiler runs the host's C
   preprocessor over a script, so a script cannot include the layer's C++ headers; what a script
   needs of the platform's numbers is written here, with the values the layer's headers give. */
#ifndef SCRIVELARK_PLATFORM_RC_H
#define SCRIVELARK_PLATFORM_RC_H

/* Resource types the compiler has no statement for; write them as user-defined data of these
   types. The compiler's own TOOLBAR statement is not used: it writes 32-bit fields, where the
   framework reads a version, a width, a height, a count and the command ids as 16-bit words:
       128 RT_TOOLBAR BEGIN 1, 16, 16, 3, ID_A, 0, ID_B END          (0 is a separator)
   DLGINIT data is a list of (control id, message, length as two words, bytes of the text with
   its terminator), ended by a 0 word; the messages are 0x0401 (add a list-box string) and 0x0403
   (add a combo-box string):
       IDD_X RT_DLGINIT BEGIN IDC_Y, 0x0403, 4, 0, "One\0", 0 END */
#define RT_DLGINIT 240
#define RT_TOOLBAR 241

/* The version block. */
#define VS_VERSION_INFO 1
#define VS_FFI_FILEFLAGSMASK 0x3FL
#define VOS_WINCE_WINDOWS32 0x00050004L
#define VFT_APP 0x00000001L

/* Window, dialog and control styles that the dialog templates use, and the control ids the system
   gives meaning to. Each is guarded, so that scripts may define what they need. */
#ifndef WS_POPUP
#define WS_POPUP 0x80000000L
#endif
#ifndef WS_CHILD
#define WS_CHILD 0x40000000L
#endif
#ifndef WS_VISIBLE
#define WS_VISIBLE 0x10000000L
#endif
#ifndef WS_CAPTION
#define WS_CAPTION 0x00C00000L
#endif
#ifndef WS_BORDER
#define WS_BORDER 0x00800000L
#endif
#ifndef WS_VSCROLL
#define WS_VSCROLL 0x00200000L
#endif
#ifndef WS_GROUP
#define WS_GROUP 0x00020000L
#endif
#ifndef WS_TABSTOP
#define WS_TABSTOP 0x00010000L
#endif
#ifndef DS_SETFONT
#define DS_SETFONT 0x40L
#endif
#ifndef DS_FIXEDSYS
#define DS_FIXEDSYS 0x0008L
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080L
#endif
#ifndef ES_MULTILINE
#define ES_MULTILINE 0x0004L
#endif
#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x0080L
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#ifndef WS_SYSMENU
#define WS_SYSMENU 0x00080000L
#endif
#ifndef SS_LEFT
#define SS_LEFT 0x00000000L
#endif
#ifndef SS_CENTERIMAGE
#define SS_CENTERIMAGE 0x00000200L
#endif
#ifndef ES_NUMBER
#define ES_NUMBER 0x2000L
#endif
#ifndef BS_AUTOCHECKBOX
#define BS_AUTOCHECKBOX 0x00000003L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x00000009L
#endif
#ifndef BS_OWNERDRAW
#define BS_OWNERDRAW 0x0000000BL
#endif
#ifndef CBS_DROPDOWNLIST
#define CBS_DROPDOWNLIST 0x0003L
#endif
#ifndef CBS_SORT
#define CBS_SORT 0x0100L
#endif
#ifndef IDOK
#define IDOK 1
#endif
#ifndef CBS_DROPDOWN
#define CBS_DROPDOWN 0x0002L
#endif
#ifndef CBS_AUTOHSCROLL
#define CBS_AUTOHSCROLL 0x0040L
#endif

#endif
