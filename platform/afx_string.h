// The framework's wide string, CString.
#pragma once

#include "platform/win32.h"
