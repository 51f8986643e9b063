// The view's Settings command and the pen and colour popups.
#include "app/DlgConfig.h"
#include "app/MainFrm.h"
#include "app/SipButton.h"
#include "app/VellumoraView.h"
#include "controls/WndDrawPad.h"
#include "settings/Settings.h"

namespace {

constexpr int kPenCell = 2;
constexpr int kColorCell = 3;

// Opens a canvas popup with its bottom edge at the top of toolbar cell `col`; while it is open the
// frame's timer leaves the toolbar alone and the cell looks pressed. False when there is no canvas
// or frame to do it with.
template <typename Show>
bool ShowPopupAboveCell(WndDrawPad* canvas, int col, Show show)
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (canvas == nullptr || frame == nullptr)
        return false;
    int x = 0;
    int y = 0;
    frame->GetToolbarButtonPos(0, col, &x, &y);
    frame->SetPopupOpen(true, col);
    show(x, y);
    frame->SetPopupOpen(false);
    return true;
}

} // namespace

void CVellumoraView::OnSettings()
{
    if (m_pDrawPad == nullptr)
        return;
    SipButtonGuard sipButton;
    CSettings* settings = GetSettings();
    COLORREF canvasColor = settings->GetColorCANVAS();
    int x = settings->GetXPoint();
    int y = settings->GetYPoint();

    CDlgConfig sheet(L"Config", this, 0);
    // The pages have written what the user left them with; only OK brings the canvas in line.
    if (sheet.DoModal() != IDOK)
        return;
    m_pDrawPad->ApplySettings();

    if (settings->GetXPoint() != x || settings->GetYPoint() != y) {
        if (!m_pDrawPad->IsModified()) {
            // Unlike New, a size larger than the view is kept: the canvas overhangs, centred.
            int width = settings->GetXPoint();
            int height = settings->GetYPoint();
            if (width == -1 || height == -1) {
                CRect client;
                GetClientRect(&client);
                width = client.Width();
                height = client.Height();
            }
            CreateCanvas(width, height); // the new canvas has the new colour already
            return;
        }
        ::MessageBoxW(m_hWnd, L"New Canvas size\nwill be used for new drawing", AfxGetAppName(), MB_OK);
    }
    if (settings->GetColorCANVAS() != canvasColor) {
        if (m_pDrawPad->IsModified())
            ::MessageBoxW(m_hWnd, L"New Canvas color will\nbe used for new drawing", AfxGetAppName(), MB_OK);
        else
            m_pDrawPad->Clear();
    }
}

void CVellumoraView::OnPenMenu()
{
    int style = -1;
    if (!ShowPopupAboveCell(m_pDrawPad, kPenCell, [&](int x, int y) { style = m_pDrawPad->ShowPenMenu(x, y); }))
        return;
    m_bPenIsNotEraser = style != WndDrawPad::Eraser && style != WndDrawPad::SoftEraser;
}

void CVellumoraView::OnColorMenu()
{
    ShowPopupAboveCell(m_pDrawPad, kColorCell, [&](int x, int y) { m_pDrawPad->ShowColorMenu(x, y); });
}

void CVellumoraView::OnUpdateColorMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bPenIsNotEraser); }
