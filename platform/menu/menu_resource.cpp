// LoadMenuW: menu templates from the module's resources.
#include "platform/win32_menu.h"

HMENU LoadMenuW(HINSTANCE, LPCWSTR) { return nullptr; }
