// The application framework as the program sees it.
#pragma once

#include "platform/afx_controls.h"
#include "platform/afx_gdi.h"
#include "platform/afx_lists.h"
#include "platform/afx_menu.h"
#include "platform/afx_object.h"
#include "platform/afx_string.h"
#include "platform/afx_types.h"
#include "platform/afx_dialog.h"
#include "platform/afx_docview.h"
#include "platform/afx_wnd.h"
#include "platform/win32.h"
