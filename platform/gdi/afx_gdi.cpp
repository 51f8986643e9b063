// The framework's GDI classes: handle ownership, the handle-to-object maps and CDC.
//
// A handle owned by a framework object (Attach) maps to that object for as long as it is attached.
// Any other handle met through FromHandle gets a temporary wrapper of the class its kind calls for.
// Temporaries live until the outermost loop's idle step, as the framework's do: a wrapper whose
// handle is deleted or released before then leaves the map (so the handle's next user gets a fresh
// one) but stays valid, holding its stale handle, which every call refuses.
#include "platform/afx_gdi.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/afx/afx_hooks.h"

#include "platform/gdi/gdi_object.h"

namespace platform {
namespace {

// Maps GDI and DC handles to framework objects, so that repeated FromHandle calls between idle
// steps give the same object. Attach and Detach move handles in and out of the permanent maps;
// FromHandle looks there first, then among the temporaries, and makes a temporary when both miss.
// A released handle's temporary moves to a released list, and AfxFreeTemporaryGdiObjects later
// deletes those together with the temporaries still mapped. One non-recursive lock guards all
// these containers, and the release hook takes it too, so no handle may be deleted while it is
// held.
struct WrapperMaps {
    std::mutex lock;
    std::unordered_map<const void*, CGdiObject*> permanentObjects;
    std::unordered_map<const void*, CGdiObject*> temporaryObjects;
    std::unordered_map<const void*, CDC*> permanentDcs;
    std::unordered_map<const void*, CDC*> temporaryDcs;
    // Temporaries whose handle went before the idle step.
    std::vector<CGdiObject*> releasedObjects;
    std::vector<CDC*> releasedDcs;
};

WrapperMaps& Maps();

// The hook gets a bare handle that does not tell an object from a DC, so both temporary maps are
// searched. The wrapper is moved, not deleted, because callers may still hold the pointer
// FromHandle gave them. Attached objects are left alone; their entries go in Detach.
void ForgetHandle(const void* handle)
{
    WrapperMaps& maps = Maps();
    std::lock_guard<std::mutex> guard(maps.lock);
    auto o = maps.temporaryObjects.find(handle);
    if (o != maps.temporaryObjects.end()) {
        maps.releasedObjects.push_back(o->second);
        maps.temporaryObjects.erase(o);
    }
    auto d = maps.temporaryDcs.find(handle);
    if (d != maps.temporaryDcs.end()) {
        maps.releasedDcs.push_back(d->second);
        maps.temporaryDcs.erase(d);
    }
}

WrapperMaps& Maps()
{
    // The initialiser runs once, on first use, so the release hook is in place before the first
    // temporary is recorded. The maps are never destroyed, so wrappers with static lifetime can
    // still detach while the program exits.
    static WrapperMaps* maps = [] {
        SetGdiHandleReleasedHook(ForgetHandle);
        return new WrapperMaps;
    }();
    return *maps;
}

// Chooses the class by the object's kind and returns an empty wrapper; the caller fills in the
// handle. Null when the handle leads to no object.
CGdiObject* NewWrapperFor(HGDIOBJ handle)
{
    GdiObject* object = ObjectFromHandle(handle);
    if (object == nullptr)
        return nullptr;
    switch (object->kind) {
    case GdiKind::Bitmap:
        return new CBitmap;
    case GdiKind::Pen:
        return new CPen;
    case GdiKind::Brush:
        return new CBrush;
    case GdiKind::Font:
        return new CFont;
    case GdiKind::Palette:
        return new CPalette;
    case GdiKind::Region:
        return new CRgn;
    }
    return nullptr;
}

CGdiObject* WrapperOf(HGDIOBJ handle)
{
    if (handle == nullptr)
        return nullptr;
    WrapperMaps& maps = Maps();
    std::lock_guard<std::mutex> guard(maps.lock);
    // Attached objects come first: a handle may have got a temporary before it was attached, and
    // that older entry stays in the map until the idle step.
    auto permanent = maps.permanentObjects.find(handle);
    if (permanent != maps.permanentObjects.end())
        return permanent->second;
    auto temporary = maps.temporaryObjects.find(handle);
    if (temporary != maps.temporaryObjects.end())
        return temporary->second;
    CGdiObject* wrapper = NewWrapperFor(handle);
    if (wrapper == nullptr)
        return nullptr;
    // The handle is set directly, not through Attach, which would lock the mutex again and record
    // the wrapper as permanent.
    wrapper->m_hObject = handle;
    maps.temporaryObjects[handle] = wrapper;
    AfxInstallHooks(); // so that the idle step frees it, even without an application object
    return wrapper;
}

// The cast gives null when the object found is of another class, for example when a brush handle
// is passed to CPen::FromHandle.
template <typename T>
T* TypedWrapper(HGDIOBJ handle)
{
    return dynamic_cast<T*>(WrapperOf(handle));
}

} // namespace
} // namespace platform

// ---- CGdiObject and its classes

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return platform::WrapperOf(handle); }

CPen* CPen::FromHandle(HPEN handle) { return platform::TypedWrapper<CPen>(handle); }
CBrush* CBrush::FromHandle(HBRUSH handle) { return platform::TypedWrapper<CBrush>(handle); }
CFont* CFont::FromHandle(HFONT handle) { return platform::TypedWrapper<CFont>(handle); }
CBitmap* CBitmap::FromHandle(HBITMAP handle) { return platform::TypedWrapper<CBitmap>(handle); }
CPalette* CPalette::FromHandle(HPALETTE handle) { return platform::TypedWrapper<CPalette>(handle); }
CRgn* CRgn::FromHandle(HRGN handle) { return platform::TypedWrapper<CRgn>(handle); }

// Refuses a null handle, and refuses to replace a handle already held, which would otherwise be
// lost without being deleted.
BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (handle == nullptr || m_hObject != nullptr)
        return FALSE;
    platform::WrapperMaps& maps = platform::Maps();
    std::lock_guard<std::mutex> guard(maps.lock);
    m_hObject = handle;
    maps.permanentObjects[handle] = this;
    return TRUE;
}

// Takes ownership of a handle just created. If this object already holds one, the new handle is
// deleted here, since the caller keeps no copy of it; the old one stays attached.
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
    if (handle != nullptr) {
        platform::WrapperMaps& maps = platform::Maps();
        std::lock_guard<std::mutex> guard(maps.lock);
        auto found = maps.permanentObjects.find(handle);
        // The same handle may since have been attached to another object, which replaced the map
        // entry; only this object's own entry is removed.
        if (found != maps.permanentObjects.end() && found->second == this)
            maps.permanentObjects.erase(found);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach runs first and has let go of the lock by the time the handle is deleted, so the
    // release hook can take it.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock objects are shared: keep the handle without taking it into the permanent map.
    if (m_hObject != nullptr)
        return FALSE;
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
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

// CDC is the only wrapper class here, so the handle's kind is not looked up and any non-null value
// yields a wrapper. Both handle fields get the same DC.
CDC* CDC::FromHandle(HDC dc)
{
    if (dc == nullptr)
        return nullptr;
    platform::WrapperMaps& maps = platform::Maps();
    std::lock_guard<std::mutex> guard(maps.lock);
    auto permanent = maps.permanentDcs.find(dc);
    if (permanent != maps.permanentDcs.end())
        return permanent->second;
    auto temporary = maps.temporaryDcs.find(dc);
    if (temporary != maps.temporaryDcs.end())
        return temporary->second;
    auto* wrapper = new CDC;
    wrapper->m_hDC = wrapper->m_hAttribDC = dc;
    maps.temporaryDcs[dc] = wrapper;
    AfxInstallHooks(); // so that the idle step frees it, even without an application object
    return wrapper;
}

// Ends the life of every pointer FromHandle gave out for a handle that was not attached, so such
// pointers must not be kept across an idle step. The wrappers are collected under the lock and
// deleted after it is released.
void AfxFreeTemporaryGdiObjects()
{
    std::vector<CGdiObject*> objects;
    std::vector<CDC*> dcs;
    {
        platform::WrapperMaps& maps = platform::Maps();
        std::lock_guard<std::mutex> guard(maps.lock);
        objects.swap(maps.releasedObjects);
        dcs.swap(maps.releasedDcs);
        for (auto& [handle, object] : maps.temporaryObjects)
            objects.push_back(object);
        for (auto& [handle, dc] : maps.temporaryDcs)
            dcs.push_back(dc);
        maps.temporaryObjects.clear();
        maps.temporaryDcs.clear();
    }
    // A wrapper never owned its handle: detach before freeing so nothing is deleted or released.
    for (CGdiObject* object : objects) {
        object->m_hObject = nullptr;
        delete object;
    }
    for (CDC* dc : dcs) {
        dc->m_hDC = dc->m_hAttribDC = nullptr;
        delete dc;
    }
}

BOOL CDC::Attach(HDC dc)
{
    if (dc == nullptr || m_hDC != nullptr)
        return FALSE;
    platform::WrapperMaps& maps = platform::Maps();
    std::lock_guard<std::mutex> guard(maps.lock);
    m_hDC = m_hAttribDC = dc;
    maps.permanentDcs[dc] = this;
    return TRUE;
}

// Gives the handle up without deleting it: the caller becomes responsible for it. With nothing
// attached it returns null.
HDC CDC::Detach()
{
    HDC dc = m_hDC;
    if (dc != nullptr) {
        platform::WrapperMaps& maps = platform::Maps();
        std::lock_guard<std::mutex> guard(maps.lock);
        auto found = maps.permanentDcs.find(dc);
        if (found != maps.permanentDcs.end() && found->second == this)
            maps.permanentDcs.erase(found);
    }
    m_hDC = m_hAttribDC = nullptr;
    return dc;
}

// A null `dc` is passed on as a null handle. If this object already holds a DC, the new one is
// deleted again and the call fails.
BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    HDC made = ::CreateCompatibleDC(dc != nullptr ? dc->m_hDC : nullptr);
    if (Attach(made))
        return TRUE;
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

// Returns the object that was selected before, so the caller can select it back. That is the
// attached object if there is one, otherwise a temporary good until the next idle step.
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

// Returns the kind of the resulting clip, not a previous object. A null region, or one holding no
// handle, removes the program's clip.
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
    // Starts at zero because a refused call leaves it unwritten; the caller then gets (0, 0).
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

// Fills through an opaque text call with no text. The DC's background colour stays set to `color`
// afterwards.
void CDC::FillSolidRect(const RECT* rect, COLORREF color)
{
    ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color)
{
    // Turns a size into edges: x 10 with width 30 gives left 10 and right 40.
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

CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    // A refused call leaves this at zero, so the caller gets an empty extent.
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return size;
}
