// Stock objects, pens, brushes, palettes, regions and the system colours.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/gdi/device_context.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

// Stock objects are made once, early, while the table has room.
template <typename T>
T* MakeStock(T* object)
{
    object->stock = true;
    return object;
}

GdiBrush* NewBrush(UINT style, COLORREF color)
{
    // Null here means no object could be made, and callers get that null back instead of a
    // half-filled brush. The colour is stored as given, so the Create calls for brushes mask it to
    // 24 bits before they come here.
    auto* brush = NewGdiObject<GdiBrush>();
    if (brush == nullptr)
        return nullptr;
    brush->style = style;
    brush->color = color;
    return brush;
}

GdiPen* NewPen(int style, int width, COLORREF color)
{
    auto* pen = NewGdiObject<GdiPen>();
    if (pen == nullptr)
        return nullptr;
    pen->style = style;
    // A negative width is stored as 0, so code that reads the pen later meets no width below zero:
    // -3 becomes 0, while 0 and 5 stay as they are.
    pen->width = width < 0 ? 0 : width;
    pen->color = color;
    return pen;
}

GdiFont* NewStockFont(const wchar_t* face, int weight)
{
    auto* font = NewGdiObject<GdiFont>();
    // Height 0 means the display's default size, worked out when the font is used.
    font->logFont.lfWeight = weight;
    // Copies at most LF_FACESIZE - 1 characters, so the array's last element is not written.
    // wcsncpy fills the rest of that span with zeros, which ends short names such as "System".
    std::wcsncpy(font->logFont.lfFaceName, face, LF_FACESIZE - 1);
    return MakeStock(font);
}

// The handheld's default scheme: white windows, light grey controls, navy highlight.
constexpr COLORREF kSysColors[] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(255, 255, 255), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(192, 192, 192), // COLOR_STATIC
    RGB(0, 0, 0),       // COLOR_STATICTEXT
    RGB(0, 0, 128),     // COLOR_GRADIENTACTIVECAPTION
    RGB(128, 128, 128), // COLOR_GRADIENTINACTIVECAPTION
};
// Counted from the table itself, so a colour added at the end widens the range check and the brush
// cache with it. The position in the table is the COLOR_ index, so entries must not be reordered
// or left out.
constexpr int kSysColorCount = static_cast<int>(sizeof kSysColors / sizeof kSysColors[0]);

// Turns a caller's colour index into a position in kSysColors, or -1 when it lies outside the
// table. GetSysColor and GetSysColorBrush both go through it, so they accept the same indexes.
int SysColorIndex(int index)
{
    // The flag is cleared before the range check. A flagged index and a plain one therefore reach
    // the same entry; checked the other way round, the flagged form would be refused.
    index &= ~SYS_COLOR_INDEX_FLAG;
    return index >= 0 && index < kSysColorCount ? index : -1;
}

} // namespace

GdiBitmap* StockMonoBitmap()
{
    // The lambda runs on the first call alone, and later calls return the same pointer. The bitmap
    // is one pixel by one, with one plane and one bit per pixel.
    static GdiBitmap* bitmap = [] {
        GdiBitmap* b = BitmapFromHandle(CreateBitmap(1, 1, 1, 1, nullptr));
        return MakeStock(b);
    }();
    return bitmap;
}

GdiPen* StockPen(int index)
{
    // The order must follow the stock indexes white, black, null, because the lookup below
    // subtracts WHITE_PEN. BLACK_PEN is 7 and WHITE_PEN is 6, so it takes element 1.
    static GdiPen* pens[3] = {MakeStock(NewPen(PS_SOLID, 1, RGB(255, 255, 255))),
                              MakeStock(NewPen(PS_SOLID, 1, RGB(0, 0, 0))), MakeStock(NewPen(PS_NULL, 1, 0))};
    if (index < WHITE_PEN || index > NULL_PEN)
        return nullptr;
    return pens[index - WHITE_PEN];
}

GdiBrush* StockBrush(int index)
{
    // Laid out in index order: white, light grey, grey, dark grey, black, null. WHITE_BRUSH is 0,
    // so the index needs no offset, and NULL_BRUSH, 5, is the last element.
    static GdiBrush* brushes[6] = {
        MakeStock(NewBrush(BS_SOLID, RGB(255, 255, 255))), MakeStock(NewBrush(BS_SOLID, RGB(192, 192, 192))),
        MakeStock(NewBrush(BS_SOLID, RGB(128, 128, 128))), MakeStock(NewBrush(BS_SOLID, RGB(64, 64, 64))),
        MakeStock(NewBrush(BS_SOLID, RGB(0, 0, 0))),       MakeStock(NewBrush(BS_NULL, 0)),
    };
    if (index < WHITE_BRUSH || index > NULL_BRUSH)
        return nullptr;
    return brushes[index];
}

GdiFont* StockFont(int index)
{
    // The three fonts are made together on the first call, whichever index is asked for. Several
    // stock indexes share one font, so equal results for different indexes are expected.
    static GdiFont* system = NewStockFont(L"System", FW_NORMAL);
    static GdiFont* fixed = NewStockFont(L"Courier New", FW_NORMAL);
    static GdiFont* gui = NewStockFont(L"Tahoma", FW_NORMAL);
    switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return system;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return fixed;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT:
        return gui;
    default:
        return nullptr;
    }
}

GdiPalette* StockPalette()
{
    static GdiPalette* palette = [] {
        auto* p = NewGdiObject<GdiPalette>();
        // The colour table is written straight into the palette's own entries before the object is
        // marked as stock, so callers see it filled.
        DefaultColorTable(4, p->entries);
        return MakeStock(p);
    }();
    return palette;
}

} // namespace platform

// Sorts the index by range: brushes are 0 to 5 and pens 6 to 8, then the palette is matched on its
// own. What remains is tried as a font, and StockFont gives null for an index it does not list.
HGDIOBJ GetStockObject(int index)
{
    using namespace platform;
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH)
        return HandleFromObject(StockBrush(index));
    if (index >= WHITE_PEN && index <= NULL_PEN)
        return HandleFromObject(StockPen(index));
    if (index == DEFAULT_PALETTE)
        return HandleFromObject(StockPalette());
    return HandleFromObject(StockFont(index));
}

DWORD GetSysColor(int index)
{
    int i = platform::SysColorIndex(index);
    // An index outside the table gives 0, which is also the value of black. The result alone can't
    // tell a bad index from an entry such as COLOR_WINDOWTEXT.
    return i < 0 ? 0 : platform::kSysColors[i];
}

HBRUSH GetSysColorBrush(int index)
{
    // One slot per system colour, filled on first request. Later calls for that colour return the
    // same brush, so repeated painting does not use up further objects.
    static std::array<platform::GdiBrush*, platform::kSysColorCount> brushes{};
    int i = platform::SysColorIndex(index);
    if (i < 0)
        return nullptr;
    if (brushes[i] == nullptr)
        brushes[i] = platform::MakeStock(platform::NewBrush(BS_SOLID, platform::kSysColors[i]));
    return platform::HandleFromObject(brushes[i]);
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Styles from PS_SOLID to PS_INSIDEFRAME are accepted, and others are refused before an object
    // is made.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    return platform::HandleFromObject(platform::NewPen(style, width, color));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (pen == nullptr)
        return nullptr;
    // The width of a LOGPEN is a POINT whose x holds the width; y is ignored. CreatePen then
    // applies its own check of the style.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    // The mask keeps the red, green and blue bytes and drops the top one, so 0x02FF8000 is stored
    // as 0x00FF8000.
    return platform::HandleFromObject(platform::NewBrush(BS_SOLID, color & 0xFFFFFF));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    // Solid and null brushes are the styles handled. Hatched and pattern brushes give null, and
    // lbHatch is not read.
    if (brush == nullptr || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL))
        return nullptr;
    return platform::HandleFromObject(platform::NewBrush(brush->lbStyle, brush->lbColor & 0xFFFFFF));
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // 0x300 is the version number a LOGPALETTE must carry. An empty palette is refused too, so a
    // palette made here has at least one entry.
    if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    auto* p = platform::NewGdiObject<platform::GdiPalette>();
    if (p == nullptr)
        return nullptr;
    // The entries run on past the structure's one declared element.
    const auto* entries = reinterpret_cast<const PALETTEENTRY*>(reinterpret_cast<const std::uint8_t*>(palette) +
                                                                offsetof(LOGPALETTE, palPalEntry));
    for (int i = 0; i < palette->palNumEntries; ++i) {
        const PALETTEENTRY& e = entries[i];
        // PALETTEENTRY runs red, green, blue while RGBQUAD runs blue, green, red, so the members
        // are matched by name. The entry's flags are dropped.
        p->entries.push_back(RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0});
    }
    return platform::HandleFromObject(p);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto* region = platform::NewGdiObject<platform::GdiRegion>();
    if (region == nullptr)
        return nullptr;
    // Swapped edges are put in order first: left 10 and right 2 become 2 and 10.
    region->area.Add(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return platform::HandleFromObject(region);
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    if (rect == nullptr)
        return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}
