// Range, layout and looks of one scroll bar (see scroll_bar_model.h).
#include "platform/system_controls/scroll_bar_model.h"

#include <algorithm>

#include "platform/system_controls/control_look.h"

namespace platform {

// With a range of 0 to 99 and a page of 10 the last position is 99 - 9 = 90. A page of 0 counts
// like a page of 1, so max itself can be reached. The result is never below min.
int ScrollBarData::MaxPos() const
{
    int last = max - std::max<int>(static_cast<int>(page) - 1, 0);
    return std::max(last, min);
}

bool ScrollBarData::HasRange() const
{
    // An inverted or single-value range has nothing to scroll, whatever the page is.
    if (max <= min)
        return false;
    // A page equal to max - min still leaves one step: 0 to 10 is 11 units, so a page of 10
    // scrolls by one and a page of 11 does not scroll. The sum is done in 64 bits because max -
    // min can overflow an int.
    return page == 0 || static_cast<long long>(page) <= static_cast<long long>(max) - min;
}

void ScrollBarData::Apply(const SCROLLINFO& info)
{
    // Range, page and position are taken in this order because each is limited by the ones before
    // it.
    if (info.fMask & SIF_RANGE) {
        min = info.nMin;
        max = std::max(info.nMax, info.nMin);
    }
    if (info.fMask & SIF_PAGE)
        page = info.nPage;
    // These limits run whatever the mask holds, so a new range alone also trims the old page and
    // position. A bar of 0 to 99 with page 10 at 90, cut to 0 to 49, ends at position 40.
    long long span = static_cast<long long>(max) - min + 1;
    if (static_cast<long long>(page) > span)
        page = static_cast<UINT>(span);
    if (info.fMask & SIF_POS)
        pos = info.nPos;
    pos = std::clamp(pos, min, MaxPos());
}

// Only the members named by the mask are written; the others keep what the caller had in them.
void ScrollBarData::Fill(SCROLLINFO* info) const
{
    if (info->fMask & SIF_RANGE) {
        info->nMin = min;
        info->nMax = max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = page;
    if (info->fMask & SIF_POS)
        info->nPos = pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = tracking ? trackPos : pos;
}

namespace {

// Coordinates along the bar, so that one piece of arithmetic serves both directions.
int Start(const RECT& r, bool vertical) { return vertical ? r.top : r.left; }
int End(const RECT& r, bool vertical) { return vertical ? r.bottom : r.right; }
RECT Span(const RECT& whole, bool vertical, int from, int to)
{
    return vertical ? RECT{whole.left, from, whole.right, to} : RECT{from, whole.top, to, whole.bottom};
}

} // namespace

ScrollBarLayout LayoutScrollBar(const RECT& whole, bool vertical, const ScrollBarData& data)
{
    ScrollBarLayout layout;
    layout.vertical = vertical;
    layout.whole = whole;
    int thickness = vertical ? whole.right - whole.left : whole.bottom - whole.top;
    int start = Start(whole, vertical);
    int end = End(whole, vertical);
    // A short bar shares its length between the arrows: 20 pixels long and 16 thick gives two
    // arrows of 10 and an empty track.
    int arrow = std::min(thickness, (end - start) / 2);
    layout.lineUp = Span(whole, vertical, start, start + arrow);
    layout.lineDown = Span(whole, vertical, end - arrow, end);
    layout.track = Span(whole, vertical, start + arrow, end - arrow);
    int trackLength = end - start - 2 * arrow;
    // Returning here leaves thumbLength at 0, which hit testing and painting both take to mean
    // that there is no thumb.
    if (data.disabled || !data.HasRange())
        return layout;
    // Without a page the thumb is as long as the bar is thick.
    int length = thickness;
    if (data.page > 0) {
        long long units = static_cast<long long>(data.max) - data.min + 1;
        // The thumb takes the page's share of the track: 100 pixels and a page of 10 in 0 to 99
        // give 100 * 10 / 100 = 10. The floor of half the thickness keeps it large enough to grab.
        length = static_cast<int>(static_cast<long long>(trackLength) * data.page / units);
        length = std::max(length, thickness / 2);
    }
    if (length > trackLength || trackLength <= 0)
        return layout;
    layout.thumbLength = length;
    // During a drag the thumb stands at trackPos, even if the program has not moved pos yet.
    int shown = data.tracking ? data.trackPos : data.pos;
    int span = data.MaxPos() - data.min;
    // The thumb's free room is spread over the positions: track 100, thumb 10 and position 45 of
    // 90 give 45 * 90 / 90 = 45 pixels.
    int offset =
        span > 0 ? static_cast<int>(static_cast<long long>(shown - data.min) * (trackLength - length) / span) : 0;
    int thumbStart = start + arrow + offset;
    layout.thumb = Span(whole, vertical, thumbStart, thumbStart + length);
    return layout;
}

ScrollPart ScrollPartAt(const ScrollBarLayout& layout, POINT p)
{
    if (!PtInRect(&layout.whole, p))
        return ScrollPart::None;
    if (PtInRect(&layout.lineUp, p))
        return ScrollPart::LineUp;
    if (PtInRect(&layout.lineDown, p))
        return ScrollPart::LineDown;
    if (layout.thumbLength == 0)
        return ScrollPart::None; // nothing to scroll: the track does nothing
    if (PtInRect(&layout.thumb, p))
        return ScrollPart::Thumb;
    int along = layout.vertical ? p.y : p.x;
    // The arrows and the thumb are ruled out by now, so the point lies on the track before or
    // after the thumb.
    return along < Start(layout.thumb, layout.vertical) ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int ScrollPosForThumbAt(const ScrollBarLayout& layout, const ScrollBarData& data, int thumbStart)
{
    int trackStart = Start(layout.track, layout.vertical);
    int room = End(layout.track, layout.vertical) - trackStart - layout.thumbLength;
    int span = data.MaxPos() - data.min;
    if (room <= 0 || span <= 0)
        return data.min;
    // A stylus beyond either end gives min or MaxPos. With room 50 and span 90, offset 21 gives
    // (1890 + 25) / 50 = 38, which the layout draws at 21 again; cut down to 37 it would be drawn
    // at 20.
    int offset = std::clamp(thumbStart - trackStart, 0, room);
    // Rounded to the nearest position, so that the thumb lands where the stylus put it.
    return data.min + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

namespace {

// A filled triangle pointing up, down, left or right, centred in r.
void DrawArrow(HDC dc, const RECT& r, ScrollPart part, bool vertical, COLORREF color)
{
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    // A 16 by 16 button gets 4 rows, with half running from 0 to 3 towards the start and from 3 to
    // 0 towards the end.
    int size = std::max(2, std::min(width, height) / 4); // rows of the triangle
    int cx = r.left + width / 2;
    int cy = r.top + height / 2;
    bool towardsStart = part == ScrollPart::LineUp;
    for (int i = 0; i < size; ++i) {
        int half = towardsStart ? i : size - 1 - i; // the tip is one pixel, the base is widest
        if (vertical) {
            int y = cy - size / 2 + i;
            FillSolid(dc, {cx - half - 1, y, cx + half + 1, y + 1}, color);
        } else {
            int x = cx - size / 2 + i;
            FillSolid(dc, {x, cy - half - 1, x + 1, cy + half + 1}, color);
        }
    }
}

void PaintButtonFace(HDC dc, const RECT& r, bool pushed)
{
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    DrawControlEdge(dc, r, pushed);
}

} // namespace

void PaintScrollBar(HDC dc, const ScrollBarLayout& layout, const ScrollBarData& data, bool enabled, ScrollPart pressed)
{
    // The track is filled first because the thumb is painted on top of it.
    FillSolid(dc, layout.track, GetSysColor(COLOR_SCROLLBAR));
    COLORREF arrowColor =
        enabled && !data.disabled && data.HasRange() ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    PaintButtonFace(dc, layout.lineUp, pressed == ScrollPart::LineUp);
    DrawArrow(dc, layout.lineUp, ScrollPart::LineUp, layout.vertical, arrowColor);
    PaintButtonFace(dc, layout.lineDown, pressed == ScrollPart::LineDown);
    DrawArrow(dc, layout.lineDown, ScrollPart::LineDown, layout.vertical, arrowColor);
    // Only the arrows can look pushed; a held thumb or track is drawn as usual.
    if (enabled && layout.thumbLength > 0)
        PaintButtonFace(dc, layout.thumb, false);
}

} // namespace platform
