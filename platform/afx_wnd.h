// CCmdTarget, CWnd with message maps, CPaintDC, CClientDC and AfxGetMainWnd.
#pragma once

#include "platform/win32.h"
