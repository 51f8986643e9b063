// The registry, kept in one file of the device root.
#pragma once

#include "platform/win32_types.h"
