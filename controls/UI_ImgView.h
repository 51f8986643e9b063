// A small preview that shows one picture centred on a plain background. It keeps an off-screen
// copy of what it shows, so painting is a single copy; the picture itself is neither scaled nor kept.
#pragma once

#include "platform/mfc.h"

class CLDIB;

class UI_ImgView : public CWnd {
    DECLARE_DYNAMIC(UI_ImgView)

public:
    UI_ImgView();
    ~UI_ImgView() override;

    void ShowImage(CLDIB* picture);
    void SetBackground(COLORREF color);

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT createStruct);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_crBackground = RGB(255, 250, 205);
    CDC m_dcSurface;
    CBitmap m_bmpSurface;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
