// Lines and rectangles with the selected pen and brush.
//
// A pen of width 0 or 1 draws one-pixel lines with Bresenham's rule and leaves out the end point,
// so that joined segments touch each pixel once. A wider solid pen paints every pixel whose centre
// lies within width/2 of the segment (a capsule with round ends), so its pixels stay inside the
// segment's bounding box grown by the width on every side.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/raster.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

bool PenDraws(const DeviceContext& dc) { return dc.state.pen != nullptr && dc.state.pen->style != PS_NULL; }

int PenWidth(const DeviceContext& dc) { return dc.state.pen != nullptr ? std::max(1, dc.state.pen->width) : 1; }

// Target coordinates; the end point is not drawn. Each step along the major axis takes the pixel
// nearest the ideal line (halves rounded away from the start), and only the steps that fall
// inside the clip's box are visited, so a long line costs what it shows.
void ThinLine(DeviceContext& dc, long long x0, long long y0, long long x1, long long y1, Pixel color)
{
    SpanFiller spans(dc, color);
    const RECT& box = spans.Bounds();
    long long dx = x1 - x0, dy = y1 - y0;
    long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    bool xMajor = adx >= ady;
    long long major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    long long lo = xMajor ? box.left : box.top, hi = xMajor ? box.right : box.bottom;
    long long from = 0, to = major;
    if (majorStep > 0) {
        from = std::max(from, lo - m0);
        to = std::min(to, hi - m0);
    } else {
        from = std::max(from, m0 - hi + 1);
        to = std::min(to, m0 - lo + 1);
    }
    // Runs along a row are filled as one span.
    long long runStart = 0, runEnd = 0, runRow = 0;
    bool inRun = false;
    auto flush = [&] {
        if (inRun)
            spans.Fill(static_cast<int>(runRow), static_cast<int>(runStart), static_cast<int>(runEnd));
        inRun = false;
    };
    for (long long k = from; k < to; ++k) {
        long long m = m0 + majorStep * k;
        long long n = n0 + minorStep * ((2 * k * minor + major) / (2 * major));
        if (!xMajor) {
            spans.Fill(static_cast<int>(m), static_cast<int>(n), static_cast<int>(n + 1));
            continue;
        }
        if (inRun && n == runRow && (m == runEnd || m + 1 == runStart)) {
            runStart = std::min(runStart, m);
            runEnd = std::max(runEnd, m + 1);
            continue;
        }
        flush();
        runRow = n;
        runStart = m;
        runEnd = m + 1;
        inRun = true;
    }
    flush();
}

// The points within `radius` of the segment A-B: a capsule with round ends. What does not depend
// on the row is worked out once per segment, since a stroke is many short segments of few rows.
class Capsule {
public:
    Capsule(double ax, double ay, double bx, double by, double radius)
        : m_ax(ax), m_ay(ay), m_bx(bx), m_by(by), m_radius(radius)
    {
        double ux = bx - ax, uy = by - ay;
        m_length = std::sqrt(ux * ux + uy * uy);
        if (m_length > 0) {
            m_nx = -uy / m_length; // unit normal
            m_ny = ux / m_length;
            m_tx = ux / m_length; // unit direction
            m_ty = uy / m_length;
            // A coefficient this close to 0 makes its condition the same on the whole row.
            m_inverseNx = std::fabs(m_nx) < 1e-12 ? 0 : 1 / m_nx;
            m_inverseTx = std::fabs(m_tx) < 1e-12 ? 0 : 1 / m_tx;
        }
    }

    // The x interval [lo, hi] of the capsule's points on row centre cy; false when the row misses it.
    __attribute__((always_inline)) bool Row(double cy, double& lo, double& hi) const
    {
        bool any = false;
        auto take = [&](double a, double b) {
            if (a > b)
                return;
            if (!any) {
                lo = a;
                hi = b;
                any = true;
            } else {
                lo = std::min(lo, a);
                hi = std::max(hi, b);
            }
        };
        // The two round ends.
        for (int end = 0; end < 2; ++end) {
            double px = end ? m_bx : m_ax, py = end ? m_by : m_ay;
            double h = m_radius * m_radius - (cy - py) * (cy - py);
            if (h >= 0) {
                double half = std::sqrt(h);
                take(px - half, px + half);
            }
        }
        // The body: points whose projection falls on the segment and whose distance to its line is
        // within the radius. Both conditions are linear in x on a row.
        if (m_length > 0) {
            double a = -1e18, b = 1e18;
            auto constrain = [&](double inverse, double constant, double low, double high) {
                // low <= coefficient * x + constant <= high, the coefficient given by its inverse
                if (inverse == 0) {
                    if (constant < low || constant > high) {
                        a = 1;
                        b = 0;
                    }
                    return;
                }
                double x0 = (low - constant) * inverse, x1 = (high - constant) * inverse;
                if (x0 > x1)
                    std::swap(x0, x1);
                a = std::max(a, x0);
                b = std::min(b, x1);
            };
            constrain(m_inverseNx, -m_nx * m_ax + m_ny * (cy - m_ay), -m_radius, m_radius);
            constrain(m_inverseTx, -m_tx * m_ax + m_ty * (cy - m_ay), 0, m_length);
            take(a, b);
        }
        return any;
    }

private:
    double m_ax, m_ay, m_bx, m_by, m_radius;
    double m_length = 0, m_nx = 0, m_ny = 0, m_tx = 0, m_ty = 0;
    double m_inverseNx = 0, m_inverseTx = 0; // 0 where the coefficient is too small to divide by
};

__attribute__((always_inline)) inline void WideLineRows(DeviceContext& dc, long long x0, long long y0, long long x1,
                                                        long long y1, int width, Pixel color)
{
    double radius = width / 2.0;
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5). An odd width runs the segment through the
    // pixel centres and an even one along their corners, so that a straight stroke is exactly
    // `width` pixels across (an even pen covering x - w/2 to x + w/2 - 1, like the pen-down square).
    double shift = (width % 2) ? 0.5 : 0.0;
    double ax = x0 + shift, ay = y0 + shift, bx = x1 + shift, by = y1 + shift;
    SpanFiller spans(dc, color);
    const RECT& box = spans.Bounds();
    long long top = std::max<long long>(static_cast<long long>(std::floor(std::min(ay, by) - radius)), box.top);
    long long bottom = std::min<long long>(static_cast<long long>(std::ceil(std::max(ay, by) + radius)), box.bottom);
    const Capsule capsule(ax, ay, bx, by, radius);
    for (long long y = top; y <= bottom; ++y) {
        double lo, hi;
        if (!capsule.Row(static_cast<double>(y) + 0.5, lo, hi))
            continue;
        double first = std::max<double>(std::ceil(lo - 0.5), box.left);
        double last = std::min<double>(std::floor(hi - 0.5), box.right);
        if (first <= last)
            spans.Fill(static_cast<int>(y), static_cast<int>(first), static_cast<int>(last) + 1);
    }
}

// A stroke spends most of its time on each row's rounding to whole pixels, which processors with
// the rounding instructions do in one step each: the same rows built for them, and for the others.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("sse4.1"))) void WideLineRounding(DeviceContext& dc, long long x0, long long y0, long long x1,
                                                        long long y1, int width, Pixel color)
{
    WideLineRows(dc, x0, y0, x1, y1, width, color);
}
#endif

void WideLineAnywhere(DeviceContext& dc, long long x0, long long y0, long long x1, long long y1, int width, Pixel color)
{
    WideLineRows(dc, x0, y0, x1, y1, width, color);
}

void WideLine(DeviceContext& dc, long long x0, long long y0, long long x1, long long y1, int width, Pixel color)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool rounding = __builtin_cpu_supports("sse4.1");
    if (rounding) {
        WideLineRounding(dc, x0, y0, x1, y1, width, color);
        return;
    }
#endif
    WideLineAnywhere(dc, x0, y0, x1, y1, width, color);
}

void DrawSegment(DeviceContext& dc, POINT from, POINT to)
{
    if (!PenDraws(dc))
        return;
    Pixel color = PixelFromColorRef(dc.state.pen->color);
    long long dx = dc.OffsetX(), dy = dc.OffsetY();
    int width = PenWidth(dc);
    if (width <= 1)
        ThinLine(dc, from.x + dx, from.y + dy, to.x + dx, to.y + dy, color);
    else
        WideLine(dc, from.x + dx, from.y + dy, to.x + dx, to.y + dy, width, color);
}

} // namespace
} // namespace platform

using namespace platform;

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = context->state.position;
    context->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || position == nullptr)
        return FALSE;
    *position = context->state.position;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    POINT to{x, y};
    DrawSegment(*context, context->state.position, to);
    context->state.position = to;
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    RECT box = TargetRect(*context, RECT{left, top, right, bottom});
    if (box.right - box.left < 1 || box.bottom - box.top < 1)
        return TRUE;
    bool pen = PenDraws(*context);
    // Without a pen the shape is one pixel smaller on the right and at the bottom.
    int width = pen ? PenWidth(*context) : 0;
    int half = width / 2;
    RECT outer{box.left - half, box.top - half, box.right - 1 - half + width, box.bottom - 1 - half + width};
    RECT inner{box.left - half + width, box.top - half + width, box.right - 1 - half, box.bottom - 1 - half};
    if (!pen)
        inner = RECT{box.left, box.top, box.right - 1, box.bottom - 1};
    const GdiBrush* brush = context->state.brush;
    if (brush != nullptr && brush->style != BS_NULL && inner.left < inner.right && inner.top < inner.bottom)
        FillTargetRect(*context, inner, PixelFromColorRef(brush->color));
    if (!pen)
        return TRUE;
    Pixel color = PixelFromColorRef(context->state.pen->color);
    if (inner.left >= inner.right || inner.top >= inner.bottom) {
        FillTargetRect(*context, outer, color);
        return TRUE;
    }
    FillTargetRect(*context, RECT{outer.left, outer.top, outer.right, inner.top}, color);
    FillTargetRect(*context, RECT{outer.left, inner.bottom, outer.right, outer.bottom}, color);
    FillTargetRect(*context, RECT{outer.left, inner.top, inner.left, inner.bottom}, color);
    FillTargetRect(*context, RECT{inner.right, inner.top, outer.right, inner.bottom}, color);
    return TRUE;
}
