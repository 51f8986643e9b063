// Thread helpers of the system: atomic counters and giving up the processor for a while.
#pragma once

#include "platform/win32_types.h"

LONG InterlockedIncrement(LONG volatile* value);
LONG InterlockedDecrement(LONG volatile* value);
// Waits on the host's clock with a real window; returns at once on the headless screen, whose clock
// only a test moves.
void Sleep(DWORD ms);
