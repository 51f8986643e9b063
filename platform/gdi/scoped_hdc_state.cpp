// The scoped saved state of a device context held by its raw handle.
#include "platform/scoped_hdc_state.h"

#include "platform/win32_gdi.h"

namespace platform {

ScopedHDCState::ScopedHDCState(HDC dc) : m_hDC(dc), m_nSaved(::SaveDC(dc)) {}

ScopedHDCState::~ScopedHDCState()
{
    // By the number SaveDC gave: a state saved inside the scope and left there goes with it. A DC
    // deleted inside the scope is refused here, as is one that has since taken its slot.
    if (m_nSaved != 0)
        ::RestoreDC(m_hDC, m_nSaved);
}

} // namespace platform
