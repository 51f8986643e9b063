// The ProductVersion text of the program's version block, cleaned for display.
#pragma once

#include "platform/afx_string.h"

// "1.2.0.25"; commas become dots and blanks are dropped. "???" when the block has no
// ProductVersion in the 040904B0 or 040904E4 table, empty when there is no version block.
CString GetProductVersion();
