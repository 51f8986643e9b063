// Shows a system cursor for as long as the holder lives, then gives back the one it replaced: the
// wait cursor while a folder is read or a device is searched for.
#pragma once

#include "platform/win32.h"

class WaitCursor {
public:
    explicit WaitCursor(LPCWSTR cursorId);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};
