// The window manager's areas are the shared rectangle regions of platform/geometry.
#pragma once

#include "platform/geometry/rect_region.h"
