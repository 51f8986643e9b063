// The view's Save command.
#include "app/SipButton.h"
#include "app/VellumoraView.h"

void CVellumoraView::OnFileSave() { SipButtonGuard sip; }
