// The framework's GDI classes: CGdiObject, CBitmap, CPen, CBrush, CFont, CPalette, CRgn and CDC.
//
// They are thin owners of handles. FromHandle gives the object that owns a handle when there is
// one (so SelectObject hands back the program's own CPen), and otherwise a temporary wrapper that
// stays valid until the outermost message loop next goes idle, even when the handle goes first.
#pragma once

#include "platform/afx_string.h"
#include "platform/afx_types.h"
#include "platform/win32.h"

// Wraps GDI handles and device contexts in objects whose short members forward to the Win32 calls.
// The pen, brush, font, bitmap, palette and region classes add no data of their own: their inline
// creators make a raw handle and pass it to AttachNew for the base's m_hObject, and their getters
// read through that handle again. CDC works on m_hDC and takes these wrappers in SelectObject,
// handing back the previous one so that the caller can select it again. That has to happen before
// the selected object's owner goes away, and ScopedDCState ties it to a scope.
class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    // Two objects holding one handle would both count as its owner and could delete it twice, so
    // copying is barred.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Null while the object holds nothing. CDC reads it directly in FillRect and SelectClipRgn, so
    // null reaches GDI there without a test.
    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    // Reads the member through this, so it needs a real object: a pointer that may be null has to
    // be tested before the call.
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    static CGdiObject* FromHandle(HGDIOBJ handle);
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    // Takes a newly made handle; a handle that cannot be taken (this object already owns one) is
    // deleted rather than leaked.
    BOOL AttachNew(HGDIOBJ handle);
    // The typed getters of the derived classes come through here with the size of their own
    // structure, so size and out have to describe the same buffer.
    int GetObject(int size, LPVOID out) const;
    // The leading :: is needed, since the bare name would find this member again. GDI answers 0
    // for a handle it does not know.
    UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // The result of CreatePen is dropped here. Where failure matters, construct an empty pen and
    // test the BOOL of CreatePen.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN handle);
    // No cast is needed, which means platform/win32.h lets an HGDIOBJ convert to the typed
    // handles; the other handle operators and the GetCurrent methods of CDC rely on the same
    // thing.
    operator HPEN() const { return m_hObject; }
    BOOL CreatePen(int style, int width, COLORREF color) { return AttachNew(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(LOGPEN* pen) { return AttachNew(::CreatePenIndirect(pen)); }
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Explicit because a COLORREF is a plain integer, which would otherwise turn into a brush
    // silently.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH handle);
    operator HBRUSH() const { return m_hObject; }
    BOOL CreateSolidBrush(COLORREF color) { return AttachNew(::CreateSolidBrush(color)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return AttachNew(::CreateBrushIndirect(brush)); }
    // Goes through Attach and not AttachNew, because AttachNew deletes a handle it cannot take and
    // this brush belongs to the system.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); } // shared, never deleted
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};

class CFont : public CGdiObject {
public:
    static CFont* FromHandle(HFONT handle);
    operator HFONT() const { return m_hObject; }
    // The wide call is named outright, so LOGFONT has to be the wide structure.
    BOOL CreateFontIndirect(const LOGFONT* font) { return AttachNew(::CreateFontIndirectW(font)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCTSTR faceName)
    {
        return AttachNew(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                       charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
    }
    int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
};

class CBitmap : public CGdiObject {
public:
    static CBitmap* FromHandle(HBITMAP handle);
    operator HBITMAP() const { return m_hObject; }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return AttachNew(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bitmap)
    {
        // The null test has to come first, as the rest reads the structure. bmWidthBytes is not
        // passed on, so the rows at bmBits have to be word aligned as GDI expects: 3 pixels at 8
        // bits take 4 bytes, not 3.
        return bitmap != nullptr &&
            CreateBitmap(bitmap->bmWidth, bitmap->bmHeight, bitmap->bmPlanes, bitmap->bmBitsPixel, bitmap->bmBits);
    }
    // Writing class CDC in the parameter also declares that name, whose definition comes only
    // further down.
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
};

class CPalette : public CGdiObject {
public:
    static CPalette* FromHandle(HPALETTE handle);
    operator HPALETTE() const { return m_hObject; }
    BOOL CreatePalette(const LOGPALETTE* palette) { return AttachNew(::CreatePalette(palette)); }
    int GetEntryCount() const
    {
        // For a palette GDI stores just a WORD, the number of entries, so the buffer is a WORD and
        // not a structure. When nothing is stored, the starting 0 is the answer.
        WORD count = 0;
        GetObject(sizeof count, &count);
        return count;
    }
};

class CRgn : public CGdiObject {
public:
    static CRgn* FromHandle(HRGN handle);
    operator HRGN() const { return m_hObject; }
    BOOL CreateRectRgn(int left, int top, int right, int bottom)
    {
        return AttachNew(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreateRectRgnIndirect(const RECT* rect) { return AttachNew(::CreateRectRgnIndirect(rect)); }
};

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    // The inline queries below, such as GetDeviceCaps and GetClipBox, ask m_hDC and not this
    // handle, so changing this one alone does not change their answers.
    HDC m_hAttribDC = nullptr;

    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC dc);
    BOOL Attach(HDC dc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Each gives back the object that was selected before.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // GDI copies a region into the clipping instead of swapping it, and answers with a code for
    // the region's complexity. Hence the int: there is no previous region to select back.
    int SelectObject(CRgn* region);
    // A CPalette pointer also lands here through its base class, but GDI takes palettes only
    // through SelectPalette. A bare nullptr does not compile, since it fits the pointer overloads
    // equally well.
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    // Comes after SelectPalette: until then the entries of the newly selected palette are not
    // mapped to the device.
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    // For use at once and not for keeping: a pen that was selected as a raw handle comes back in a
    // temporary wrapper.
    CPen* GetCurrentPen() const { return CPen::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    // Virtual together with RestoreDC, so that a derived context can keep further state in step;
    // ScopedDCState goes through both. GDI answers 0 on failure.
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // Restoring a level also drops the ones saved after it: with levels 1, 2 and 3 saved,
    // RestoreDC(2) discards 2 and 3, and the next SaveDC gives 2 again. A negative number counts
    // back from the latest save.
    virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;

    // This and the setters below return the previous value, which a caller keeps to put it back by
    // hand.
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }

    // Can only narrow the clipping: 0 to 100 cut with 50 to 150 leaves 50 to 100. To widen it
    // again, restore a saved state or select another region.
    int IntersectClipRect(int left, int top, int right, int bottom)
    {
        return ::IntersectClipRect(m_hDC, left, top, right, bottom);
    }
    // r is read without a test, so it must not be null.
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom)
    {
        return ::ExcludeClipRect(m_hDC, left, top, right, bottom);
    }
    int ExcludeClipRect(const RECT* r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    // A null region removes the clipping altogether. A CRgn that holds no handle sends the same
    // null and has the same effect, whereas a region with an empty area clips everything away.
    int SelectClipRgn(CRgn* region) { return ::SelectClipRgn(m_hDC, region != nullptr ? region->m_hObject : nullptr); }
    int GetClipBox(RECT* box) const { return ::GetClipBox(m_hDC, box); }

    // Fills with one colour; like the framework's, it leaves that colour as the background colour.
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    // The right and bottom edges are not painted: 0, 0, 10, 10 fills pixels 0 to 9 each way.
    void FillRect(const RECT* rect, CBrush* brush)
    {
        ::FillRect(m_hDC, rect, brush != nullptr ? brush->m_hObject : nullptr);
    }
    // Takes a width and a height where Rectangle takes edges: 10, 10, 5, 5 here covers the area
    // that Rectangle is given as 10, 10, 15, 15.
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop)
    {
        // A null source suits the raster operations that read no source, such as BLACKNESS or
        // PATCOPY.
        return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, sourceX, sourceY, rop);
    }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF SetPixel(POINT p, COLORREF color) { return ::SetPixel(m_hDC, p.x, p.y, color); }
    // Gives CLR_INVALID for a point outside the clipping region, so test for that before using the
    // result as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws from the current position up to but not including the end point, then makes that point
    // current: MoveTo(0, 0) and LineTo(5, 0) set pixels 0 to 4. Chained calls therefore join
    // without drawing a corner twice.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Rectangle(int left, int top, int right, int bottom) { return ::Rectangle(m_hDC, left, top, right, bottom); }
    BOOL Rectangle(const RECT* r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }

    // rect is writable because DT_CALCRECT stores the measured size in it instead of drawing. A
    // count of -1 means that the text is null terminated.
    int DrawText(LPCTSTR text, int count, RECT* rect, UINT format)
    {
        return ::DrawTextW(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, RECT* rect, UINT format)
    {
        // Passing the stored length saves a search for the terminator and keeps text that follows
        // an embedded null.
        return ::DrawTextW(m_hDC, text, text.GetLength(), rect, format);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count, const int* dx)
    {
        return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, dx);
    }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, const CString& text, const int* dx)
    {
        return ::ExtTextOutW(m_hDC, x, y, options, rect, text, static_cast<UINT>(text.GetLength()), dx);
    }
    BOOL TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOutW(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return ::TextOutW(m_hDC, x, y, text, text.GetLength()); }
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
};

namespace platform {

// A CDC's state kept for the length of a scope: saved on construction through the object's own
// SaveDC and restored through its RestoreDC when the scope ends, whatever path leaves it (the
// selected objects, colours and modes, origin, position and clip). Objects selected inside the
// scope must be declared before the guard, so that they are deselected before they are deleted.
// Code that holds a raw handle takes ScopedHDCState (scoped_hdc_state.h) instead.
class ScopedDCState {
public:
    explicit ScopedDCState(CDC& dc);
    // Nested guards on one CDC end innermost first, which matches the save levels; restoring an
    // outer level earlier would discard the inner ones too.
    ~ScopedDCState();
    ScopedDCState(const ScopedDCState&) = delete;
    ScopedDCState& operator=(const ScopedDCState&) = delete;

private:
    // A reference, so the CDC has to outlive the guard, and it should hold the same HDC at the end
    // of the scope as at its start.
    CDC& m_dc;
    int m_nSaved; // 0 when nothing was saved (no DC): nothing is restored
};

} // namespace platform
