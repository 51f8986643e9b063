// The view's Open and Camera commands, the start-up load and placing a picture on the canvas.
#include "app/SipButton.h"
#include "app/VellumoraView.h"

void CVellumoraView::OnFileOpen() { SipButtonGuard sip; }

void CVellumoraView::OnFileCamera() { SipButtonGuard sip; }

void CVellumoraView::OnStartupLoad() {}

int CVellumoraView::LoadPicture(const wchar_t* /*path*/, bool /*silent*/) { return -1; }
