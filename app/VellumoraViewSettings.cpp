// The view's Settings command and the pen and colour popups.
#include "app/VellumoraView.h"

void CVellumoraView::OnSettings() {}

void CVellumoraView::OnPenMenu() {}

void CVellumoraView::OnColorMenu() {}

void CVellumoraView::OnUpdateColorMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bPenIsNotEraser); }
