// The scoped saved state of the framework's device context.
#include "platform/afx_gdi.h"

namespace platform {

ScopedDCState::ScopedDCState(CDC& dc) : m_dc(dc), m_nSaved(dc.SaveDC()) {}

ScopedDCState::~ScopedDCState()
{
    // By the number SaveDC gave: a state saved inside the scope and left there goes with it.
    if (m_nSaved != 0)
        m_dc.RestoreDC(m_nSaved);
}

} // namespace platform
