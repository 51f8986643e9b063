// Version resources of the program's module.
#pragma once

#include "platform/win32_types.h"
