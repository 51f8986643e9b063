// The colour chooser of the settings sheet: a hue and saturation spectrum, a lightness bar for the
// current hue and saturation, and a swatch of the current colour. Taps on the spectrum and the bar
// change the colour; a tap on the swatch reports the choice to the parent with WM_COMMAND. Hue,
// saturation and lightness are on the 0 to 240 scale.
#pragma once

#include "platform/mfc.h"

class WndColorPicker : public CWnd {
public:
    WndColorPicker();
    ~WndColorPicker() override;

    BOOL Create(COLORREF color, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_crColor; }
    void SetHideOnKillFocus(bool hide) { m_bHideOnKillFocus = hide; }
    virtual BOOL ShowWithHint(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);

    // The three areas, in client coordinates.
    const CRect& GetSpectrumRect() const { return m_rcSpectrum; }
    const CRect& GetBarRect() const { return m_rcBar; }
    const CRect& GetSwatchRect() const { return m_rcSwatch; }
    bool IsHintShown() const { return m_bHint; }

protected:
    void PostNcDestroy() override;

    void OnPaint();
    int OnCreate(LPCREATESTRUCT createStruct);
    void OnClose();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKillFocus(CWnd* newFocus);
    DECLARE_MESSAGE_MAP()

private:
    void LayOut(int width, int height);
    void BuildSpectrum();
    void BuildLightnessBar();
    void DrawHint(CDC& dc, const CRect& inner);

    bool m_bHint = true;
    UINT m_nHintTimer = 1029;
    bool m_bHideOnKillFocus = false;
    COLORREF m_crBackground;
    CDC m_dcMemory;
    CBitmap m_bmpSpectrum;
    CRect m_rcSpectrum;
    CBitmap* m_pBar = nullptr;
    CRect m_rcBar;
    CRect m_rcSwatch;
    COLORREF m_crColor = RGB(0xA0, 0xA0, 0xA0);
};
