// The framework's geometry classes: CPoint, CSize, CRect.
#pragma once

#include "platform/win32.h"
