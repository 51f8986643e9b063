// The About box: an animated logo, the program's title with its version, a link, and the credits
// of the libraries the program runs on. A modal dialog on template 100, made on the stack by the
// About command.
#pragma once

#include "platform/mfc.h"

class UI_HyperLink;

class DlgAbout : public CDialog {
public:
    DlgAbout();
    ~DlgAbout() override;

    BOOL OnInitDialog() override;

protected:
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CStatic* m_pLogoCtrl = nullptr;
    CBitmap m_bmpFrames[4];
    CBitmap m_bmpLogo;
    UINT m_nTimerId = 1026;
    int m_nTicks = 0;
    UI_HyperLink* m_pLink = nullptr;
};

// The credits the About box shows: one block for each library (name and version, address, its
// authors indented by two spaces), blocks apart by an empty line, lines ended by CR LF.
CString AboutCreditsText();
