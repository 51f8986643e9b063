// The canvas's pen and colour popups. Both are built anew each time, owner-drawn by the canvas
// (WndDrawPad::OnMeasureItem and WndDrawPad::OnDrawItem), tracked until the user chooses or
// dismisses them, and destroyed again. Each item's data is its label; the labels are never drawn.
#include "controls/WndDrawPad.h"

#include <algorithm>

namespace {

constexpr UINT kFirstPenItem = 800;
constexpr UINT kFirstColorItem = 805;

const wchar_t* const kPenLabels[] = {L"Fine", L"Medium", L"Thick", L"Eraser", L"SoftEraser"};
// The palette's default names; the swatches show whatever the settings made of the colours.
const wchar_t* const kColorLabels[] = {L"Red", L"Green", L"Blue", L"Cyan", L"Magenta", L"Yellow", L"Black", L"White"};

// Tracks a popup of owner-drawn items whose bottom edge lies at y; returns the chosen id, 0 when
// dismissed.
UINT TrackOwnerDrawnPopup(CWnd* owner, UINT firstId, const wchar_t* const* labels, int count, int x, int y,
                          int itemHeight)
{
    CMenu popup;
    if (!popup.CreatePopupMenu())
        return 0;
    for (int i = 0; i < count; ++i)
        popup.AppendMenu(MF_OWNERDRAW, firstId + static_cast<UINT>(i), labels[i]);
    return static_cast<UINT>(
        popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, x, y - itemHeight * count, owner));
}

// The height of each of `count` items of a popup whose bottom edge lies at screen row y: the skin's
// item height, or the largest that keeps the whole popup on the screen (eight 64-pixel colours do
// not fit above the toolbar of a 480-pixel-high screen, and a popup pushed down over the toolbar
// would hide the cell that opened it).
int FittedItemHeight(int itemHeight, int count, int y) { return std::max(1, std::min(itemHeight, y / count)); }

} // namespace

int WndDrawPad::ShowPenMenu(int x, int y)
{
    int count = m_nPenMenuCount > 4 ? 5 : 4;
    m_nPopupItemCy = FittedItemHeight(m_nMenuItemCy, count, y);
    UINT chosen = TrackOwnerDrawnPopup(this, kFirstPenItem, kPenLabels, count, x, y, m_nPopupItemCy);
    if (chosen < kFirstPenItem)
        return -1;
    int style = static_cast<int>(chosen - kFirstPenItem);
    SelectPenStyle(style);
    return style;
}

void WndDrawPad::ShowColorMenu(int x, int y)
{
    m_nPopupItemCy = FittedItemHeight(m_nMenuItemCy, 8, y);
    UINT chosen = TrackOwnerDrawnPopup(this, kFirstColorItem, kColorLabels, 8, x, y, m_nPopupItemCy);
    if (chosen >= kFirstColorItem)
        SetColorIndex(static_cast<int>(chosen - kFirstColorItem));
}
