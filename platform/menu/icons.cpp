// Icons: read from the bytes of icon resources, drawn through their mask, destroyed.
//
// An icon resource holds a device-independent bitmap of twice the picture's height: the colour
// picture (1, 4, 8, 24 or 32 bits per pixel, rows from the bottom), then its 1-bit mask. Drawing
// ANDs the mask onto the screen and then XORs the colours, so that mask bits of 1 let the screen
// show through (or invert it where the colour is not black).
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/menu/icon_object.h"
#include "platform/resources/resource_text.h"

namespace platform {
namespace {

constexpr int kMaxIconSide = 256;

HICON AddIcon(IconImage image, bool shared)
{
    auto icon = std::make_shared<IconObject>();
    icon->image = std::move(image);
    icon->shared = shared;
    return reinterpret_cast<HICON>(AddHandle(HandleKind::Icon, std::move(icon)));
}

// The system's application icon: a white window with a dark frame and a blue title bar.
HICON SystemIcon(WORD id)
{
    static HICON application = nullptr;
    if (id != 32512 && id != 32513 && id != 32514 && id != 32515 && id != 32516)
        return nullptr;
    if (application)
        return application;
    int side = GetSystemMetrics(SM_CXICON);
    IconImage image;
    image.width = image.height = side;
    image.colors.assign(static_cast<std::size_t>(side) * side, 0xFFFFFF);
    image.mask.assign(static_cast<std::size_t>(side) * side, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool frame = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            std::uint32_t& c = image.colors[static_cast<std::size_t>(y) * side + x];
            if (frame)
                c = 0x000000;
            else if (y < side / 4)
                c = 0x0000C0;
        }
    }
    application = AddIcon(std::move(image), true);
    return application;
}

// One picture as 32-bit rows from the top for StretchDIBits.
BOOL Blit(HDC dc, int x, int y, int cx, int cy, const IconImage& image, const std::vector<std::uint32_t>& pixels,
          DWORD rop)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return StretchDIBits(dc, x, y, cx, cy, 0, 0, image.width, image.height, pixels.data(), &info, DIB_RGB_COLORS,
                         rop) != 0;
}

} // namespace

std::shared_ptr<IconObject> FindIcon(HICON icon)
{
    return FindHandleOf<IconObject>(HandleValue(icon), HandleKind::Icon);
}

bool ReadIconBits(const BYTE* bits, std::size_t size, bool icon, IconImage* out)
{
    if (!bits)
        return false;
    ResourceReader in(bits, size);
    IconImage image;
    if (!icon) {
        WORD hotX = 0;
        WORD hotY = 0;
        if (!in.ReadWord(hotX) || !in.ReadWord(hotY))
            return false;
        image.hotSpot = POINT{hotX, hotY};
    }
    // The bitmap's information header, or one of its longer successors, whose extra fields are not
    // read here.
    constexpr std::size_t kInfoHeader = 40;
    const BYTE* headerBytes = nullptr;
    BITMAPINFOHEADER header;
    if (!in.ReadBytes(kInfoHeader, headerBytes))
        return false;
    std::memcpy(&header, headerBytes, kInfoHeader);
    LONG width = header.biWidth;
    LONG doubledHeight = header.biHeight;
    WORD bitCount = header.biBitCount;
    // Pictures stored as PNG, compressed pictures and odd depths are not read here.
    if (header.biSize < kInfoHeader || !in.Skip(header.biSize - kInfoHeader) || header.biCompression != BI_RGB ||
        width <= 0 || width > kMaxIconSide || doubledHeight <= 1 || doubledHeight > 2 * kMaxIconSide)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    int height = doubledHeight / 2;
    std::size_t paletteCount = bitCount <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bitCount)) : 0;
    if (paletteCount > 256)
        return false;
    std::vector<std::uint32_t> palette(paletteCount);
    for (std::uint32_t& entry : palette) {
        DWORD quad = 0;
        if (!in.ReadDword(quad))
            return false;
        entry = quad & 0xFFFFFF;
    }
    // Both pictures are stored from the bottom row up, each row padded to four bytes.
    std::size_t xorStride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    std::size_t andStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const BYTE* colorRows = nullptr;
    const BYTE* maskRows = nullptr;
    if (!in.ReadBytes(xorStride * height, colorRows) || !in.ReadBytes(andStride * height, maskRows))
        return false;

    image.width = width;
    image.height = height;
    image.colors.assign(static_cast<std::size_t>(width) * height, 0);
    image.mask.assign(static_cast<std::size_t>(width) * height, 0);
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        const BYTE* colorRow = colorRows + xorStride * (height - 1 - row);
        ResourceReader colors(colorRow, xorStride);
        const BYTE* andRow = maskRows + andStride * (height - 1 - row);
        for (int x = 0; x < width; ++x) {
            std::uint32_t color = 0;
            switch (bitCount) {
            case 32: {
                DWORD value = 0;
                colors.ReadDword(value);
                color = value;
                anyAlpha = anyAlpha || (color >> 24) != 0;
                break;
            }
            case 24: {
                BYTE blue = 0;
                BYTE green = 0;
                BYTE red = 0;
                colors.ReadByte(blue);
                colors.ReadByte(green);
                colors.ReadByte(red);
                color = blue | (green << 8) | (red << 16);
                break;
            }
            default: {
                // Several pixels a byte, the first in the high bits; the row holds them all.
                std::size_t bit = static_cast<std::size_t>(x) * bitCount;
                unsigned index = (colorRow[bit / 8] >> (8 - bitCount - bit % 8)) & ((1u << bitCount) - 1);
                color = index < paletteCount ? palette[index] : 0;
                break;
            }
            }
            std::size_t at = static_cast<std::size_t>(row) * width + x;
            image.colors[at] = color;
            image.mask[at] = (andRow[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    // A picture with an alpha channel says with it what shows; half transparency is rounded.
    for (std::size_t i = 0; i < image.colors.size(); ++i) {
        if (anyAlpha)
            image.mask[i] = (image.colors[i] >> 24) < 128;
        if (anyAlpha && image.mask[i])
            image.colors[i] = 0;
        image.colors[i] &= 0xFFFFFF;
    }
    *out = std::move(image);
    return true;
}

} // namespace platform

using namespace platform;

HICON CreateIconFromResourceEx(const BYTE* bits, DWORD size, BOOL icon, DWORD, int, int, UINT)
{
    IconImage image;
    if (!ReadIconBits(bits, size, icon != FALSE, &image))
        return nullptr;
    return AddIcon(std::move(image), false);
}

HICON LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    auto system = [](WORD id) { return HandleValue(SystemIcon(id)); };
    return reinterpret_cast<HICON>(LoadSharedGroupPicture(instance, name, true, system));
}

BOOL DestroyIcon(HICON icon)
{
    auto object = FindIcon(icon);
    if (!object)
        return FALSE;
    // Shared icons stay; destroying one is not an error, as on the platform.
    if (object->shared)
        return TRUE;
    return RemoveHandle(HandleValue(icon), HandleKind::Icon) ? TRUE : FALSE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flickerFreeBrush, UINT flags)
{
    auto object = FindIcon(icon);
    if (!object || !dc)
        return FALSE;
    const IconImage& image = object->image;
    if (cx == 0)
        cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : image.width;
    if (cy == 0)
        cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : image.height;
    if (flickerFreeBrush) {
        RECT rect{x, y, x + cx, y + cy};
        FillRect(dc, &rect, flickerFreeBrush);
    }
    std::vector<std::uint32_t> mask(image.mask.size());
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = image.mask[i] ? 0xFFFFFF : 0;
    switch (flags & DI_NORMAL) {
    case DI_MASK:
        return Blit(dc, x, y, cx, cy, image, mask, SRCCOPY);
    case DI_IMAGE:
        return Blit(dc, x, y, cx, cy, image, image.colors, SRCCOPY);
    case DI_NORMAL:
        return Blit(dc, x, y, cx, cy, image, mask, SRCAND) && Blit(dc, x, y, cx, cy, image, image.colors, SRCINVERT);
    default:
        return FALSE;
    }
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon)
{
    return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
