// The framework's GDI classes: CGdiObject, CBitmap, CPen, CBrush, CFont and CDC.
#pragma once

#include "platform/win32.h"
