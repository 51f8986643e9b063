// The GDI subset: bitmaps, device contexts, pens, brushes, fonts, text and raster operations.
#pragma once

#include "platform/win32_types.h"

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, void* out);
#define GetObject GetObjectW
