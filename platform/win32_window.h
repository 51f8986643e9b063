// Windows, the message queue, timers, capture, system metrics and the shell's windows.
#pragma once

#include "platform/win32_types.h"
