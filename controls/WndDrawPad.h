// The sketch: a child window of the view drawn on with the stylus. Strokes go to an off-screen
// canvas surface; a second surface, the backdrop, keeps the canvas colour and the background
// picture for the soft eraser to copy back. Each pen event copies only what it touched to the window.
#pragma once

#include "controls/DrawPadPen.h"
#include "platform/mfc.h"

class CLDIB;

class WndDrawPad : public CWnd {
    DECLARE_DYNAMIC(WndDrawPad)

public:
    enum PenStyle { Fine = 0, Medium = 1, Thick = 2, Eraser = 3, SoftEraser = 4 };

    explicit WndDrawPad(CBitmap* penIcons);
    ~WndDrawPad() override;

    void ApplySettings();

    void SetPenStyle(int style);
    int GetPenStyle() const;
    void SelectPenStyle(int style);
    void SetColorIndex(int index);
    int GetColorIndex() const { return m_nColorIndex; }
    COLORREF CurrentColor() const;
    DrawPadPen* CurrentPen() const;

    void Clear();
    void GetCanvasSize(int* width, int* height);
    bool IsModified() const { return m_bModified; }
    // For a caller that wrote the canvas somewhere it then could not keep: the sketch is unsaved.
    void SetModified(bool modified) { m_bModified = modified; }
    COLORREF GetCanvasColor() const { return m_crCanvas; }
    void GetMenuItemSize(int* cx, int* cy) const;

    // The pen and colour popups (WndDrawPadMenus.cpp), opened with their bottom edge at y. The pen
    // popup returns the chosen style, or -1 when it was dismissed.
    int ShowPenMenu(int x, int y);
    void ShowColorMenu(int x, int y);

    // Pictures and files (WndDrawPadPictures.cpp).
    int SetImage(CLDIB* picture);
    int SaveBmp(const wchar_t* path);
    int SavePng(const wchar_t* path);
    int SaveJpeg(const wchar_t* path, int quality, int subSampling);
    int LoadBmpFile(const wchar_t* path);
    int LoadJpegFile(const wchar_t* path);

protected:
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT createStruct);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
    void OnMeasureItem(int controlId, LPMEASUREITEMSTRUCT item);
    DECLARE_MESSAGE_MAP()

private:
    void OnPenDown(CPoint point);
    void DeletePens();
    void RebuildColorPens();
    void CreateSurface(CDC& windowDC, CDC& surfaceDC, CBitmap& surface, int width, int height);
    void FillSurface(CDC& surfaceDC, CBitmap& surface);
    void CopyBackdropToCanvas(const CRect& rect);
    void ShowOnWindow(const CRect& rect);
    bool HasLastPoint() const { return m_nLastX != -1 && m_nLastY != -1; }

    CDC m_dcCanvas;
    CBitmap m_bmpCanvas;
    CDC m_dcBackdrop;
    CBitmap m_bmpBackdrop;
    COLORREF m_crCanvas = RGB(255, 255, 0);
    int m_nPenStyle = Medium;
    int m_nColorIndex = 0;
    int m_nEraserWidth = 10;
    int m_nFineWidth = 1;
    int m_nMediumWidth = 2;
    int m_nThickWidth = 4;
    int m_nLastX = -1;
    int m_nLastY = -1;
    int m_nPenMenuCount = 4;
    DrawPadPen* m_pPens[4] = {}; // fine, medium, thick, eraser
    COLORREF m_crPalette[8] = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255), RGB(0, 255, 255),
                               RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 0, 0),   RGB(255, 255, 255)};
    CBitmap* m_pPenIcons = nullptr; // borrowed from the main frame
    bool m_bModified = false;
    int m_nMenuItemCx = 64;
    int m_nMenuItemCy = 64;
    // The item height of the popup being tracked: the menu item height, or less where the popup
    // would not fit on the screen above its bottom edge.
    int m_nPopupItemCy = 64;
};
