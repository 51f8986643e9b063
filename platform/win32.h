// The handheld's system API as the program sees it. Program code includes this header (and
// platform/mfc.h for the framework); nothing of the host shows through.
#pragma once

#include "platform/aygshell.h"
#include "platform/com.h"
#include "platform/message_box.h"
#include "platform/shell_folders.h"
#include "platform/win32_controls.h"
#include "platform/win32_datetime.h"
#include "platform/win32_dialog.h"
#include "platform/win32_file.h"
#include "platform/win32_gdi.h"
#include "platform/win32_lists.h"
#include "platform/win32_mapi.h"
#include "platform/win32_menu.h"
#include "platform/win32_registry.h"
#include "platform/win32_resource.h"
#include "platform/win32_text.h"
#include "platform/win32_types.h"
#include "platform/win32_version.h"
#include "platform/win32_window.h"
