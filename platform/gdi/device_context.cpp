// Device contexts: creation, selection, the saved-state stack, origin, colours and clipping.
#include "platform/gdi/device_context.h"

#include <algorithm>

#include "platform/geometry/rect_region.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

// Keeps each device context's drawing state behind its handle and carries out the DC calls on it.
// A call finds its DeviceContext through DcFromHandle, fails if there is none, then reads or
// changes `state`; SaveDC and RestoreDC copy that state to and from the `saved` stack. Every
// DcState, current or saved, holds one count on each of its five selected objects, so a copy needs
// HoldState and a discarded one ReleaseState. Clip caches the area drawing may reach, so a change
// of bitmap or clip must be followed by ClipChanged.
void HoldState(const DcState& s)
{
    HoldObject(s.bitmap);
    HoldObject(s.pen);
    HoldObject(s.brush);
    HoldObject(s.font);
    HoldObject(s.palette);
}

void ReleaseState(const DcState& s)
{
    ReleaseObject(s.bitmap);
    ReleaseObject(s.pen);
    ReleaseObject(s.brush);
    ReleaseObject(s.font);
    ReleaseObject(s.palette);
}

RECT MakeRect(LONG l, LONG t, LONG r, LONG b) { return RECT{l, t, r, b}; }

} // namespace

// Starts with stock objects in every slot, so SelectObject has a previous object to return from
// the first call on. They are counted like any other selection.
DeviceContext::DeviceContext()
{
    state.bitmap = StockMonoBitmap();
    state.pen = StockPen(BLACK_PEN);
    state.brush = StockBrush(WHITE_BRUSH);
    state.font = StockFont(SYSTEM_FONT);
    state.palette = StockPalette();
    HoldState(state);
}

// Saved states left without a RestoreDC still hold their counts, so they are released along with
// the current one.
DeviceContext::~DeviceContext()
{
    for (const DcState& s : saved)
        ReleaseState(s);
    ReleaseState(state);
}

// A surface takes precedence over the selected bitmap. The target borrows the surface's pixels
// through `bits` and owns nothing; with neither surface nor bitmap it is empty.
RasterTarget DeviceContext::Target() const
{
    if (surface != nullptr) {
        RasterTarget t;
        t.format = PixelFormat::Bgrx32;
        t.width = surface->width;
        t.height = surface->height;
        t.stride = surface->stride;
        t.bits = surface->bits;
        return t;
    }
    if (state.bitmap == nullptr)
        return RasterTarget{};
    return TargetFromBitmap(*state.bitmap);
}

SIZE DeviceContext::TargetSize() const
{
    if (surface != nullptr)
        return SIZE{surface->width, surface->height};
    if (state.bitmap == nullptr)
        return SIZE{0, 0};
    return SIZE{state.bitmap->width, state.bitmap->height};
}

// Works out the reachable area in target coordinates: the visible part of the surface, or the
// whole bitmap, cut by the program's clip if one is set. The reference leads to the cached region,
// which the next recomputation overwrites.
const RectRegion& DeviceContext::Clip()
{
    if (m_clipValid)
        return m_clip;
    SIZE size = TargetSize();
    RECT whole = MakeRect(0, 0, size.cx, size.cy);
    RectRegion bounds;
    if (surface != nullptr) {
        bounds = visible;
        bounds.IntersectWith(whole);
    } else {
        bounds.Add(whole);
    }
    if (state.hasClip) {
        RectRegion program = state.clip;
        // The program's clip is kept in device coordinates, so a copy is shifted onto the surface
        // and the original stays as it was. With surfaceOrigin (0, 26), a clip of 0,0 to 100,100
        // becomes 0,26 to 100,126.
        program.Offset(surfaceOrigin.x, surfaceOrigin.y);
        bounds.IntersectWith(program);
    }
    m_clip = std::move(bounds);
    m_clipValid = true;
    return m_clip;
}

// The handle table's shared reference is what keeps the context alive after this returns, so the
// raw pointer is good only while the handle is registered. If no handle can be had, the context is
// destroyed here and null returned.
DeviceContext* NewDeviceContext()
{
    auto context = std::make_shared<DeviceContext>();
    std::uintptr_t handle = AddHandle(HandleKind::DeviceContext, context);
    if (handle == 0)
        return nullptr;
    context->handle = reinterpret_cast<HDC>(handle);
    return context.get();
}

DeviceContext* DcFromHandle(HDC dc)
{
    // Only DCs are ever registered under this kind.
    return static_cast<DeviceContext*>(PeekHandle(HandleValue(dc), HandleKind::DeviceContext));
}

void HoldObject(GdiObject* object)
{
    if (object != nullptr)
        ++object->selectedCount;
}

// Stops at zero, so an unmatched release cannot drive the count negative.
void ReleaseObject(GdiObject* object)
{
    if (object != nullptr && object->selectedCount > 0)
        --object->selectedCount;
}

} // namespace platform

using platform::DcFromHandle;
using platform::DeviceContext;

// `dc` is only checked, and null is accepted; nothing is copied from it. The new DC starts with
// the stock objects, its bitmap included, whatever `dc` has selected.
HDC CreateCompatibleDC(HDC dc)
{
    if (dc != nullptr && DcFromHandle(dc) == nullptr)
        return nullptr;
    return platform::HandleFromDc(platform::NewDeviceContext());
}

BOOL DeleteDC(HDC dc)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    platform::RemoveHandle(platform::HandleValue(dc), platform::HandleKind::DeviceContext);
    return TRUE;
}

// Puts the object into the slot its kind calls for and returns the one it replaces. A handle that
// leads to no DC or no object changes nothing and gives null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle)
{
    DeviceContext* context = DcFromHandle(dc);
    platform::GdiObject* object = platform::ObjectFromHandle(handle);
    if (context == nullptr || object == nullptr)
        return nullptr;
    platform::DcState& s = context->state;
    platform::GdiObject* previous = nullptr;
    switch (object->kind) {
    case platform::GdiKind::Bitmap: {
        auto* bitmap = static_cast<platform::GdiBitmap*>(object);
        // Window DCs draw on their window; a bitmap lives in one memory DC at a time.
        if (!context->IsMemory())
            return nullptr;
        // A count above zero means some DC state already holds the bitmap. Selecting the current
        // bitmap again is allowed, and stock bitmaps may be shared by many DCs.
        if (bitmap != s.bitmap && bitmap->selectedCount > 0 && !bitmap->stock)
            return nullptr;
        previous = s.bitmap;
        s.bitmap = bitmap;
        // The bitmap's size bounds the clip, so the cached one no longer fits.
        context->ClipChanged();
        break;
    }
    case platform::GdiKind::Pen:
        previous = s.pen;
        s.pen = static_cast<platform::GdiPen*>(object);
        break;
    case platform::GdiKind::Brush:
        previous = s.brush;
        s.brush = static_cast<platform::GdiBrush*>(object);
        break;
    case platform::GdiKind::Font:
        previous = s.font;
        s.font = static_cast<platform::GdiFont*>(object);
        break;
    case platform::GdiKind::Region: {
        // Selecting a region sets the clip to a copy of it and reports its kind, as the platform does.
        int result = SelectClipRgn(dc, handle);
        // Returns early, past the counting below, as the DC keeps no reference to the region. The
        // result is a small number in a handle's type, such as 2 for SIMPLEREGION, and not a
        // handle to use.
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result));
    }
    case platform::GdiKind::Palette:
        return nullptr; // palettes go through SelectPalette
    }
    // Holding before releasing matters when the same object is selected again: its count goes from
    // 1 to 2 and back to 1, never touching zero.
    platform::HoldObject(object);
    platform::ReleaseObject(previous);
    return platform::HandleFromObject(previous);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return nullptr;
    const platform::DcState& s = context->state;
    switch (type) {
    case OBJ_PEN:
        return platform::HandleFromObject(s.pen);
    case OBJ_BRUSH:
        return platform::HandleFromObject(s.brush);
    case OBJ_FONT:
        return platform::HandleFromObject(s.font);
    case OBJ_PAL:
        return platform::HandleFromObject(s.palette);
    case OBJ_BITMAP:
        // A window DC's state still carries the stock bitmap from its constructor, but it does not
        // draw on it, so none is reported.
        return context->IsMemory() ? platform::HandleFromObject(s.bitmap) : nullptr;
    default:
        return nullptr;
    }
}

// The background flag has no effect here. The counts are exchanged as in SelectObject, the new
// palette held before the old one is released.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    DeviceContext* context = DcFromHandle(dc);
    platform::GdiPalette* object = platform::PaletteFromHandle(palette);
    if (context == nullptr || object == nullptr)
        return nullptr;
    platform::GdiPalette* previous = context->state.palette;
    context->state.palette = object;
    platform::HoldObject(object);
    platform::ReleaseObject(previous);
    return platform::HandleFromObject(previous);
}

UINT RealizePalette(HDC dc)
{
    // The display has no palette: every colour shows as it is, so nothing needs mapping.
    return DcFromHandle(dc) != nullptr ? 0 : GDI_ERROR;
}

int SaveDC(HDC dc)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return 0;
    // The copy refers to the same objects as the current state, so it takes its own counts. The
    // result is the new depth: the first save returns 1, which leaves 0 free to mean failure.
    context->saved.push_back(context->state);
    platform::HoldState(context->state);
    return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int which)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    int depth = static_cast<int>(context->saved.size());
    // A negative value counts back from the latest save, a positive one is a depth SaveDC
    // returned. With three saves, -1 gives 3 + 1 - 1 = 3, the latest, and -3 gives 1. Zero and
    // anything beyond the stack are refused with the DC unchanged.
    int target = which < 0 ? depth + 1 + which : which;
    if (target < 1 || target > depth)
        return FALSE;
    // States above the one restored are discarded with it.
    while (static_cast<int>(context->saved.size()) > target) {
        platform::ReleaseState(context->saved.back());
        context->saved.pop_back();
    }
    // The current state's counts must go before it is overwritten. The saved entry is then popped
    // without a release, since its counts now belong to the current state.
    platform::ReleaseState(context->state);
    context->state = std::move(context->saved.back()); // its references move with it
    context->saved.pop_back();
    context->ClipChanged();
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return 0;
    SIZE t = context->TargetSize();
    int dpi = platform::DisplayDpi();
    switch (index) {
    // Memory DCs report the display's depth whatever bitmap is selected, so that compatible
    // bitmaps made from them match the screen.
    case BITSPIXEL:
        return platform::kDisplayBitsPerPixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case HORZRES:
        return t.cx;
    case VERTRES:
        return t.cy;
    case HORZSIZE:
        // Converts pixels to whole millimetres at 25.4 mm to the inch, in integers: 240 pixels at
        // 96 dpi give 60960 / 960 = 63, the fraction dropped.
        return t.cx * 254 / (dpi * 10);
    case VERTSIZE:
        return t.cy * 254 / (dpi * 10);
    case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    default:
        return 0;
    }
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = context->state.viewportOrg;
    // No ClipChanged is needed: the clip is held in device coordinates, which the origin does not
    // move.
    context->state.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || origin == nullptr)
        return FALSE;
    *origin = context->state.viewportOrg;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return FALSE;
    POINT org = context->state.viewportOrg;
    // The setter reports the old origin through `previous`. From (10, 5), an offset of (-3, 2)
    // gives (7, 7).
    return SetViewportOrgEx(dc, org.x + dx, org.y + dy, previous);
}

// Defines a setter and getter pair for one plain field of the state. The setter stores the value
// unchecked and returns the previous one; both return `fail` for an unknown DC.
#define SCRIVELARK_DC_FIELD(Setter, Getter, Type, field, fail)                                                         \
    Type Setter(HDC dc, Type value)                                                                                    \
    {                                                                                                                  \
        DeviceContext* context = DcFromHandle(dc);                                                                     \
        if (context == nullptr)                                                                                        \
            return fail;                                                                                               \
        Type previous = context->state.field;                                                                          \
        context->state.field = value;                                                                                  \
        return previous;                                                                                               \
    }                                                                                                                  \
    Type Getter(HDC dc)                                                                                                \
    {                                                                                                                  \
        DeviceContext* context = DcFromHandle(dc);                                                                     \
        return context == nullptr ? fail : context->state.field;                                                       \
    }

SCRIVELARK_DC_FIELD(SetTextColor, GetTextColor, COLORREF, textColor, CLR_INVALID)
SCRIVELARK_DC_FIELD(SetBkColor, GetBkColor, COLORREF, bkColor, CLR_INVALID)
#undef SCRIVELARK_DC_FIELD

int SetBkMode(HDC dc, int mode)
{
    // Both valid modes are non-zero, so 0 can only mean a refused call, which leaves the mode as
    // it was.
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = context->state.bkMode;
    context->state.bkMode = mode;
    return previous;
}

int GetBkMode(HDC dc)
{
    DeviceContext* context = DcFromHandle(dc);
    return context == nullptr ? 0 : context->state.bkMode;
}

int SetStretchBltMode(HDC dc, int mode)
{
    DeviceContext* context = DcFromHandle(dc);
    // The valid modes are consecutive, from BLACKONWHITE (1) to HALFTONE (4), so a range check
    // covers them and 0 is left for failure.
    if (context == nullptr || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    int previous = context->state.stretchMode;
    context->state.stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC dc)
{
    DeviceContext* context = DcFromHandle(dc);
    return context == nullptr ? 0 : context->state.stretchMode;
}

// ---- clipping

namespace {

// Judges the clip after it is cut to the target, not the program's clip alone: a clip rectangle
// wholly outside the bitmap gives NULLREGION.
int RegionKind(DeviceContext* context)
{
    const platform::RectRegion& clip = context->Clip();
    if (clip.IsEmpty())
        return NULLREGION;
    return clip.PieceCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The program's clip in device coordinates; without one, everything the DC can reach.
platform::RectRegion ProgramClip(DeviceContext* context)
{
    if (context->state.hasClip)
        return context->state.clip;
    return platform::RectRegion(RECT{-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF});
}

// Moves a logical rectangle by the viewport origin and puts its edges in order. With an origin of
// x 10, left 50 and right 20 become 60 and 30, then 30 and 60.
RECT DeviceRect(DeviceContext* context, int left, int top, int right, int bottom)
{
    const POINT& org = context->state.viewportOrg;
    RECT r{left + org.x, top + org.y, right + org.x, bottom + org.y};
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

// Can only narrow the clip: repeated calls keep what all their rectangles share. Without a clip,
// the rectangle itself becomes the clip.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return ERROR;
    platform::RectRegion clip = ProgramClip(context);
    clip.IntersectWith(DeviceRect(context, left, top, right, bottom));
    context->state.clip = std::move(clip);
    context->state.hasClip = true;
    // Must come before RegionKind, which would otherwise answer from the clip cached before the
    // change.
    context->ClipChanged();
    return RegionKind(context);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return ERROR;
    platform::RectRegion clip = ProgramClip(context);
    // A rectangle cut from the middle of the area leaves a frame of several pieces, reported as
    // COMPLEXREGION.
    clip.Subtract(DeviceRect(context, left, top, right, bottom));
    context->state.clip = std::move(clip);
    context->state.hasClip = true;
    context->ClipChanged();
    return RegionKind(context);
}

// Replaces the program's clip instead of narrowing it, and a null region removes it. A handle that
// is not a region returns ERROR before anything has changed.
int SelectClipRgn(HDC dc, HRGN region)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr)
        return ERROR;
    if (region == nullptr) {
        context->state.hasClip = false;
        context->state.clip.Clear();
    } else {
        platform::GdiRegion* r = platform::RegionFromHandle(region);
        if (r == nullptr)
            return ERROR;
        // Region coordinates are device coordinates: the viewport origin does not move them.
        context->state.clip = r->area;
        context->state.hasClip = true;
    }
    context->ClipChanged();
    return RegionKind(context);
}

int GetClipBox(HDC dc, RECT* box)
{
    DeviceContext* context = DcFromHandle(dc);
    if (context == nullptr || box == nullptr)
        return ERROR;
    RECT bounds = context->Clip().Bounds();
    int dx = context->OffsetX(), dy = context->OffsetY();
    // An empty clip gives an all-zero box, not one shifted by the offsets. Otherwise the offsets
    // are taken off to return to the program's coordinates: bounds from 30 to 100 with an offset
    // of 10 give 20 to 90.
    if (bounds.left >= bounds.right)
        *box = RECT{0, 0, 0, 0};
    else
        *box = RECT{bounds.left - dx, bounds.top - dy, bounds.right - dx, bounds.bottom - dy};
    return RegionKind(context);
}
