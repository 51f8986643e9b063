// A device context's state kept for the length of a scope, for code that holds a raw DC handle.
//
// The guard saves the state on construction and restores exactly that state when the scope ends,
// whatever path leaves it: the selected bitmap, pen, brush, font and palette, the colours and
// modes, the origin, the current position and the clip. Code that selects objects into a DC for one
// operation takes a guard first and then selects freely; nothing is put back by hand.
//
// Objects selected inside the scope must outlive the guard, so declare them before it: an object
// still selected when its owner deletes it is refused by the platform and would be lost.
//
// It lives with the GDI, below the system's controls, menus and boxes that paint through it; the
// framework's CDC has a guard of its own beside it (ScopedDCState in afx_gdi.h) that saves through
// the CDC's own SaveDC.
#pragma once

#include "platform/win32_types.h"

namespace platform {

class ScopedHDCState {
public:
    explicit ScopedHDCState(HDC dc);
    ~ScopedHDCState();
    ScopedHDCState(const ScopedHDCState&) = delete;
    ScopedHDCState& operator=(const ScopedHDCState&) = delete;

private:
    HDC m_hDC;
    int m_nSaved; // 0 when nothing was saved (no DC): nothing is restored
};

} // namespace platform
