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

bool PenDraws(const DeviceContext& dc)
{
    return dc.state.pen != nullptr && dc.state.pen->style != PS_NULL;
}

int PenWidth(const DeviceContext& dc)
{
    return dc.state.pen != nullptr ? std::max(1, dc.state.pen->width) : 1;
}

// Target coordinates; the end point is not drawn.
void ThinLine(DeviceContext& dc, int x0, int y0, int x1, int y1, Pixel color)
{
    SpanFiller spans(dc, color);
    int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
    if (dy == 0) {
        // Horizontal runs are the common case in strokes and frames: one span.
        int left = stepX > 0 ? x0 : x1 + 1, right = stepX > 0 ? x1 : x0 + 1;
        spans.Fill(y0, left, right);
        return;
    }
    if (dx == 0) {
        int top = stepY > 0 ? y0 : y1 + 1, bottom = stepY > 0 ? y1 : y0 + 1;
        FillTargetRect(dc, RECT{x0, top, x0 + 1, bottom}, color);
        return;
    }
    int error = dx - dy;
    int x = x0, y = y0;
    while (x != x1 || y != y1) {
        spans.Fill(y, x, x + 1);
        int twice = 2 * error;
        if (twice > -dy) {
            error -= dy;
            x += stepX;
        }
        if (twice < dx) {
            error += dx;
            y += stepY;
        }
    }
}

// The x interval [lo, hi] of points on row centre cy within `radius` of segment (ax, ay)-(bx, by);
// false when the row misses the capsule.
bool CapsuleRow(double ax, double ay, double bx, double by, double radius, double cy, double& lo, double& hi)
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
        double px = end ? bx : ax, py = end ? by : ay;
        double h = radius * radius - (cy - py) * (cy - py);
        if (h >= 0) {
            double half = std::sqrt(h);
            take(px - half, px + half);
        }
    }
    // The body: points whose projection falls on the segment and whose distance to its line is
    // within the radius. Both conditions are linear in x on a row.
    double ux = bx - ax, uy = by - ay;
    double length = std::sqrt(ux * ux + uy * uy);
    if (length > 0) {
        double nx = -uy / length, ny = ux / length;  // unit normal
        double tx = ux / length, ty = uy / length;   // unit direction
        double a = -1e18, b = 1e18;
        auto constrain = [&](double coefficient, double constant, double low, double high) {
            // low <= coefficient * x + constant <= high
            if (std::fabs(coefficient) < 1e-12) {
                if (constant < low || constant > high) {
                    a = 1;
                    b = 0;
                }
                return;
            }
            double x0 = (low - constant) / coefficient, x1 = (high - constant) / coefficient;
            if (x0 > x1)
                std::swap(x0, x1);
            a = std::max(a, x0);
            b = std::min(b, x1);
        };
        constrain(nx, -nx * ax + ny * (cy - ay), -radius, radius);
        constrain(tx, -tx * ax + ty * (cy - ay), 0, length);
        take(a, b);
    }
    return any;
}

void WideLine(DeviceContext& dc, int x0, int y0, int x1, int y1, int width, Pixel color)
{
    double radius = width / 2.0;
    // Pixel (x, y) has its centre at (x + 0.5, y + 0.5). An odd width runs the segment through the
    // pixel centres and an even one along their corners, so that a straight stroke is exactly
    // `width` pixels across (an even pen covering x - w/2 to x + w/2 - 1, like the pen-down square).
    double shift = (width % 2) ? 0.5 : 0.0;
    double ax = x0 + shift, ay = y0 + shift, bx = x1 + shift, by = y1 + shift;
    SpanFiller spans(dc, color);
    int top = static_cast<int>(std::floor(std::min(ay, by) - radius));
    int bottom = static_cast<int>(std::ceil(std::max(ay, by) + radius));
    for (int y = top; y <= bottom; ++y) {
        double lo, hi;
        if (!CapsuleRow(ax, ay, bx, by, radius, y + 0.5, lo, hi))
            continue;
        int first = static_cast<int>(std::ceil(lo - 0.5));
        int last = static_cast<int>(std::floor(hi - 0.5));
        spans.Fill(y, first, last + 1);
    }
}

void DrawSegment(DeviceContext& dc, POINT from, POINT to)
{
    if (!PenDraws(dc))
        return;
    Pixel color = PixelFromColorRef(dc.state.pen->color);
    int dx = dc.OffsetX(), dy = dc.OffsetY();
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

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || points == nullptr || count < 2)
        return FALSE;
    for (int i = 1; i < count; ++i)
        DrawSegment(*context, points[i - 1], points[i]);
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
