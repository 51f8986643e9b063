// The file API on the device root: CreateFileW and friends, directory search, error numbers.
#pragma once

#include "platform/win32_types.h"
