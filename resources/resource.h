/* Ids of the program's resources, shared by the resource script and the program's code. */
#ifndef SCRIVELARK_RESOURCE_H
#define SCRIVELARK_RESOURCE_H

/* The framework's title string: the application's name. */
#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 57344
#endif

/* The document template's id: the document string, the menu carried by the hidden command bar,
   the accelerator table, the icon and the small toolbar (16 x 16 buttons). */
#define IDR_MAINFRAME 128
/* The large toolbar (32 x 32 buttons). */
#define IDR_MAINFRAME_LARGE 138

/* Dialog templates. */
#define IDD_ABOUTBOX 100
#define IDD_PROPERTY_PEN 130
#define IDD_EMAIL_ACCOUNT 139
#define IDD_PROPERTY_COLOR 146
#define IDD_FACEBOOK_MAIL 150
#define IDD_PROPERTY_SYSTEM 153
#define IDD_PROPERTY_PROXY 159 /* asked for by the proxy page; the script holds no such template */
#define IDD_ROTATE_IMAGE 824
#define IDC_ROTATION 1174 /* the rotate-picture dialog's list */
#define IDD_PROPERTY_NETWORK 825

/* Controls of the e-mail account dialog and of the upload dialog. */
#define IDC_EMAIL_ACCOUNT 1003
#define IDC_FACEBOOK_ADDRESS 1061
#define IDC_FACEBOOK_ADDRESS_LABEL 1073
#define IDC_FACEBOOK_ACCOUNT_LABEL 1074
#define IDC_FACEBOOK_ACCOUNT 1075

/* Controls of the About box: the title, the credits. */
#define IDC_ABOUT_TITLE 823
#define IDC_ABOUT_CREDITS 1175

/* The About box's pictures: raw blocks of data (width, height, blue-green-red rows). */
#define IDR_ABOUT_LOGO 2100
#define IDR_ABOUT_FRAME0 2101
#define IDR_ABOUT_FRAME1 2102
#define IDR_ABOUT_FRAME2 2103
#define IDR_ABOUT_FRAME3 2104


/* The file browser's icon strip is the bitmap named by the text "IDB_FILEPICKER", not by a
   number: it must stay undefined here, so that the script gives the resource that name. */

/* Commands of the menu of the hidden command bar. */
#define IDM_FILE_NEW 32806
#define IDM_FILE_OPEN 4001
#define IDM_FILE_CAMERA 4002
#define IDM_FILE_SAVE 32772
#define IDM_SEND_FACEBOOK 911
#define IDM_SEND_EMAIL 912
#define IDM_SEND_MMS 913
#define IDM_SEND_BLUETOOTH 914
#define IDM_SETTINGS 4003
#define IDM_ABOUT 4004
#define IDM_EXIT 4005

/* Commands of the hidden command bar's toolbars. */
#define IDM_PEN_MENU 32776
#define IDM_COLOR_MENU 32791
#define IDM_PEN_THIN 32788
#define IDM_PEN_MEDIUM 32789
#define IDM_PEN_THICK 32790
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT 57664
#endif
#ifndef ID_EDIT_CUT
#define ID_EDIT_CUT 57635
#endif

#endif
