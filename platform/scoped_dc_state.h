// A device context's state kept for the length of a scope.
//
// The guard saves the state on construction and restores exactly that state when the scope ends,
// whatever path leaves it: the selected bitmap, pen, brush, font and palette, the colours and
// modes, the origin, the current position and the clip. Code that selects objects into a DC for one
// operation takes a guard first and then selects freely; nothing is put back by hand.
//
// Objects selected inside the scope must outlive the guard, so declare them before it: an object
// still selected when its owner deletes it is refused by the platform and would be lost.
#pragma once

#include "platform/win32_types.h"

class CDC;

namespace platform {

class ScopedDCState {
public:
    // Saves through the framework object's own SaveDC and restores through its RestoreDC.
    explicit ScopedDCState(CDC& dc);
    explicit ScopedDCState(HDC dc);
    ~ScopedDCState();
    ScopedDCState(const ScopedDCState&) = delete;
    ScopedDCState& operator=(const ScopedDCState&) = delete;

private:
    CDC* m_pDC = nullptr;
    HDC m_hDC = nullptr;
    int m_nSaved = 0; // 0 when nothing was saved (no DC): nothing is restored
};

} // namespace platform
