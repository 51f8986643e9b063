// Code-page conversion and the wide printf family with the platform's format convention.
#pragma once

#include "platform/win32_types.h"
