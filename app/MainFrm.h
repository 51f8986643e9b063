// The main frame: the hidden command bar, the skinned toolbar at the bottom-right corner that
// collapses after a delay, the owner-drawn File and Send popups, and the start of the close path.
#pragma once

#include <functional>

#include "platform/afx_docview.h"
#include "platform/mfc.h"

class CLDIB;
class UI_ButtonGrid;

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Screen position of the top-left corner of a toolbar cell.
    void GetToolbarButtonPos(int row, int col, int* x, int* y);
    // While a popup of toolbar cell `col` is open the frame's timer leaves the toolbar alone and
    // that cell looks pressed; closing it lets the cell go.
    void SetPopupOpen(bool open, int col = -1);
    CBitmap* GetPencilBitmap() { return &m_bmpPencil; }
    void LoadSkins();
    // The default skin the program carries in place of the chosen one; true when its toolbar
    // picture loaded.
    bool LoadCarriedSkin();

    // What tests and the settings pages look at.
    UI_ButtonGrid* GetToolbar() const { return m_pToolbar; }
    int GetToolbarState() const { return m_nToolbarState; }
    CSize GetFileItemSize() const { return m_sizeFileItem; }
    CSize GetSendItemSize() const { return m_sizeSendItem; }

    static constexpr int kToolbarExpanded = 1;
    static constexpr int kPopupOpen = 2;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnSendButton();
    void OnMenuButton();
    void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // Tracks an owner-drawn popup of `count` items from `firstId` above the given cell and posts
    // the choice; returns the id chosen, 0 when dismissed.
    UINT TrackToolbarPopup(int col, UINT firstId, const wchar_t* const* texts, int count, const CSize& itemSize);
    // Loads the five pictures of a skin, each through `load` by its file name ("\\menu-sl-up.bmp").
    void LoadSkinPictures(const std::function<bool(CLDIB& picture, const wchar_t* name)>& load);

    CCommandBar m_wndCommandBar;
    UI_ButtonGrid* m_pToolbar = nullptr;
    int m_nToolbarState = kToolbarExpanded;
    UINT m_nTimerId = 5;
    UINT m_nTimerPeriod = 1000;
    DWORD m_dwShownTick = 0;
    CSize m_sizeSendItem;
    CBitmap m_bmpSend;
    CSize m_sizeFileItem;
    CBitmap m_bmpFile;
    CBitmap m_bmpPencil;
    CBitmap m_bmpToolbarUp;
    CBitmap m_bmpToolbarDown;
};
