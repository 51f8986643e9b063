// The scoped saved state of a device context, for raw handles and the framework's CDC alike.
#include "platform/scoped_dc_state.h"

#include "platform/afx_gdi.h"

namespace platform {

ScopedDCState::ScopedDCState(CDC& dc) : m_pDC(&dc), m_nSaved(dc.SaveDC()) {}

ScopedDCState::ScopedDCState(HDC dc) : m_hDC(dc), m_nSaved(::SaveDC(dc)) {}

ScopedDCState::~ScopedDCState()
{
    if (m_nSaved == 0)
        return;
    // By the number SaveDC gave: a state saved inside the scope and left there goes with it.
    if (m_pDC != nullptr)
        m_pDC->RestoreDC(m_nSaved);
    else
        ::RestoreDC(m_hDC, m_nSaved);
}

} // namespace platform
