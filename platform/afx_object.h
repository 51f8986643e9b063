// CObject and the runtime-class records.
#pragma once

#include "platform/win32.h"
