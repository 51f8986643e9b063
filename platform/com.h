// The COM basics the program calls that need no objects: task memory.
#pragma once

#include "platform/win32_types.h"

LPVOID CoTaskMemAlloc(SIZE_T size);
LPVOID CoTaskMemRealloc(LPVOID block, SIZE_T size);
void CoTaskMemFree(LPVOID block);
