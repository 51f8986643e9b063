// One scroll bar, whether a window's standard bar or a scroll bar control: its range, page and
// position, where its arrows, track and thumb lie in a rectangle, and how it is drawn.
// Internal to the platform layer.
#pragma once

#include "platform/win32_controls.h"
#include "platform/win32_gdi.h"

namespace platform {

struct ScrollBarData {
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false; // the thumb is being dragged: it shows at trackPos
    bool disabled = false; // shown without a thumb (SIF_DISABLENOSCROLL with nothing to scroll)

    // The largest position: the page's last unit reaches max.
    int MaxPos() const;
    // Whether there is anything to scroll: max above min and the page not covering it all.
    bool HasRange() const;
    // Applies the parts of info that its mask names, keeping the values consistent.
    void Apply(const SCROLLINFO& info);
    void Fill(SCROLLINFO* info) const;
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollBarLayout {
    bool vertical = true;
    RECT whole{};
    RECT lineUp{};   // the arrow at the top (left)
    RECT lineDown{}; // the arrow at the bottom (right)
    RECT track{};    // between the arrows
    RECT thumb{};    // empty when the bar has no thumb
    int thumbLength = 0;
};

ScrollBarLayout LayoutScrollBar(const RECT& whole, bool vertical, const ScrollBarData& data);
ScrollPart ScrollPartAt(const ScrollBarLayout& layout, POINT p);
// The position that puts the thumb's leading edge at the given coordinate along the bar.
int ScrollPosForThumbAt(const ScrollBarLayout& layout, const ScrollBarData& data, int thumbStart);

// Draws the bar; pressed is the part drawn pushed in (the arrow held down).
void PaintScrollBar(HDC dc, const ScrollBarLayout& layout, const ScrollBarData& data, bool enabled, ScrollPart pressed);

} // namespace platform
