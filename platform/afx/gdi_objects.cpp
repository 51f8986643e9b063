// The framework's GDI classes: handle ownership and CDC. Their wrapper maps follow the framework's
// one rule for temporaries (platform/afx/handle_map.h).
#include "platform/afx_gdi.h"

#include "platform/afx/handle_map.h"
#include "platform/gdi/gdi_object.h"

namespace platform {
namespace {

// Called by the map's FromHandle while it holds its lock. The handle is therefore stored directly:
// Attach would take the same lock again through SetPermanent, and would enter the temporary as an
// owner. An unknown handle or a kind without a class gives null, which the map does not store.
CGdiObject* NewWrapperFor(HGDIOBJ handle)
{
    GdiObject* object = ObjectFromHandle(handle);
    if (object == nullptr)
        return nullptr;
    CGdiObject* wrapper = nullptr;
    switch (object->kind) {
    case GdiKind::Bitmap:
        wrapper = new CBitmap;
        break;
    case GdiKind::Pen:
        wrapper = new CPen;
        break;
    case GdiKind::Brush:
        wrapper = new CBrush;
        break;
    case GdiKind::Font:
        wrapper = new CFont;
        break;
    case GdiKind::Palette:
        wrapper = new CPalette;
        break;
    case GdiKind::Region:
        wrapper = new CRgn;
        break;
    }
    if (wrapper != nullptr)
        wrapper->m_hObject = handle;
    return wrapper;
}

// Unlike NewWrapperFor, this does not look the handle up, so any non-null value gets a wrapper.
CDC* NewDcWrapperFor(HDC dc)
{
    auto* wrapper = new CDC;
    wrapper->m_hDC = wrapper->m_hAttribDC = dc;
    return wrapper;
}

// A wrapper never owned its handle: it lets go before it is freed, so nothing is deleted.
void LetGoOfObject(CGdiObject* wrapper) { wrapper->m_hObject = nullptr; }
void LetGoOfDc(CDC* wrapper) { wrapper->m_hDC = wrapper->m_hAttribDC = nullptr; }

// Made on first use, which also registers the map for its kind of handle. It is allocated and
// never deleted, so it still works while other static objects are being destroyed.
CHandleMap<HGDIOBJ, CGdiObject>& Objects()
{
    static auto* map = new CHandleMap<HGDIOBJ, CGdiObject>(HandleKind::GdiObject, {&NewWrapperFor, &LetGoOfObject});
    return *map;
}

CHandleMap<HDC, CDC>& Dcs()
{
    static auto* map = new CHandleMap<HDC, CDC>(HandleKind::DeviceContext, {&NewDcWrapperFor, &LetGoOfDc});
    return *map;
}

// The cast gives null when the wrapper is of another class: CPen::FromHandle on a brush handle
// finds or makes a CBrush and returns null.
template <typename T>
T* TypedWrapper(HGDIOBJ handle)
{
    return dynamic_cast<T*>(Objects().FromHandle(handle));
}

} // namespace
} // namespace platform

// ---- CGdiObject and its classes

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return platform::Objects().FromHandle(handle); }

CPen* CPen::FromHandle(HPEN handle) { return platform::TypedWrapper<CPen>(handle); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return platform::TypedWrapper<CBrush>(handle); }
CFont* CFont::FromHandle(HFONT handle) { return platform::TypedWrapper<CFont>(handle); }
CBitmap* CBitmap::FromHandle(HBITMAP handle) { return platform::TypedWrapper<CBitmap>(handle); }
CPalette* CPalette::FromHandle(HPALETTE handle) { return platform::TypedWrapper<CPalette>(handle); }
CRgn* CRgn::FromHandle(HRGN handle) { return platform::TypedWrapper<CRgn>(handle); }

// Takes ownership, and refuses a null handle or a second one while an object is held. A temporary
// wrapper handed out earlier for the handle stays valid, but FromHandle now returns this owner.
BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (handle == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = handle;
    platform::Objects().SetPermanent(handle, this);
    return TRUE;
}

// Takes charge of a freshly made handle whatever the outcome: if it cannot be attached, because
// this wrapper already holds an object, it is deleted here and does not leak. The caller must not
// use the handle after FALSE.
BOOL CGdiObject::AttachNew(HGDIOBJ handle)
{
    if (Attach(handle))
        return TRUE;
    if (handle != nullptr)
        ::DeleteObject(handle);
    return FALSE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    // The map drops the entry only if it names this wrapper, so detaching a stock object, which
    // was never entered, changes nothing there.
    if (handle != nullptr)
        platform::Objects().RemovePermanent(handle, this);
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach runs first, so the map no longer names this wrapper when the handle goes and its
    // value can be used again.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock objects are shared: keep the handle without taking it into the permanent map.
    if (m_hObject != nullptr)
        return FALSE;
    // As the map does not know this wrapper, FromHandle on the same handle returns a different
    // one.
    m_hObject = ::GetStockObject(index);
    return m_hObject != nullptr;
}

int CGdiObject::GetObject(int size, LPVOID out) const { return ::GetObjectW(m_hObject, size, out); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return AttachNew(::CreateCompatibleBitmap(dc != nullptr ? dc->m_hDC : nullptr, width, height));
}

// ---- CDC

CDC::~CDC()
{
    // Temporary wrappers arrive here with a null m_hDC, cleared by LetGoOfDc, so freeing them does
    // not delete a context that belongs to someone else.
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc) { return platform::Dcs().FromHandle(dc); }

BOOL CDC::Attach(HDC dc)
{
    if (dc == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    platform::Dcs().SetPermanent(dc, this);
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc != nullptr)
        platform::Dcs().RemovePermanent(dc, this);
    // The two handles are set and cleared together throughout this file.
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    HDC made = ::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr);
    if (Attach(made))
        return TRUE;
    // When this CDC already holds a context, the new one has no owner and must be deleted here.
    if (made != nullptr)
        ::DeleteDC(made);
    return FALSE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

// Returns the pen that was selected before, for the caller to select again later. If no CPen owns
// that handle, the result is a temporary that lives only until the idle step; code that needs it
// longer should keep the handle. The overloads for the other drawing objects work the same way.
CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(::SelectObject(m_hDC, pen != nullptr ? pen->m_hObject : nullptr));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(::SelectObject(m_hDC, brush != nullptr ? brush->m_hObject : nullptr));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(::SelectObject(m_hDC, font != nullptr ? font->m_hObject : nullptr));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return CBitmap::FromHandle(::SelectObject(m_hDC, bitmap != nullptr ? bitmap->m_hObject : nullptr));
}

// A region sets the clipping area, so the result is the kind of region and not the previous
// object. Null removes the clipping.
int CDC::SelectObject(CRgn* region) { return ::SelectClipRgn(m_hDC, region != nullptr ? region->m_hObject : nullptr); }

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object != nullptr ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return CPalette::FromHandle(
        ::SelectPalette(m_hDC, palette != nullptr ? palette->m_hObject : nullptr, forceBackground));
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    // Starting from zero gives a defined result of (0, 0) if the call fails without writing the
    // old origin. The other point and size methods below do the same.
    POINT previous{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT previous{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
    return previous;
}

CPoint CDC::GetViewportOrg() const
{
    POINT origin{0, 0};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}

// Draws an empty text whose opaque background fills the rectangle, so no brush is needed. The
// context's background colour stays changed afterwards.
void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    // The right and bottom edges are not part of the fill: x 10 with width 5 gives right 15 and
    // covers columns 10 to 14.
    RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT previous{0, 0};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}

CPoint CDC::GetCurrentPosition() const
{
    POINT position{0, 0};
    ::GetCurrentPositionEx(m_hDC, &position);
    return position;
}

// The count is in characters, not bytes, and the text needs no ending null.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return size;
}
