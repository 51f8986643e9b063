// The sheet's third page: start option, camera resolution and rotation, JPEG mode, skin, toolbar
// delay, close behaviour and the e-mail picture format. Leaving it stores the values in the
// settings record without saving the file; a new skin is loaded at once.
#pragma once

#include "controls/UI_ScrollablePropertyPage.h"

class CPropertySystem : public UI_ScrollablePropertyPage {
    DECLARE_DYNAMIC(CPropertySystem)

public:
    CPropertySystem();

    virtual BOOL UpdatePageData(BOOL save);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    DECLARE_MESSAGE_MAP()

private:
    void FillSkinList();
    void StoreSettings();

    int m_nKillActiveDepth = 0;
};
