// Image lists: pictures of one size, each with a mask whose white pixels are transparent, kept
// behind HIMAGELIST handles of the layer's handle table.
//
// Every image keeps two 32-bit bitmaps: its colours, with the transparent pixels made black, and
// its mask. Drawing through the mask is the classic pair of transfers: the mask with SRCAND clears
// the opaque pixels of the destination, the image with SRCPAINT fills them, so the destination DC's
// origin and clipping apply as to any other transfer.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/handles/handle_table.h"
#include "platform/scoped_hdc_state.h"
#include "platform/win32_lists.h"
#include "platform/win32_menu.h"

namespace platform {
namespace {

constexpr std::uint32_t kWhite = 0x00FFFFFF;

// A top-down 32-bit bitmap and its pixels (blue, green, red, unused).
struct Picture {
    HBITMAP bitmap = nullptr;
    std::uint32_t* bits = nullptr;
};

Picture NewPicture(int cx, int cy)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = cx;
    info.bmiHeader.biHeight = -cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Picture picture;
    void* bits = nullptr;
    picture.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    picture.bits = static_cast<std::uint32_t*>(bits);
    return picture;
}

std::uint32_t PixelOf(COLORREF color)
{
    return (static_cast<std::uint32_t>(GetRValue(color)) << 16) | (static_cast<std::uint32_t>(GetGValue(color)) << 8) |
        GetBValue(color);
}

struct Image {
    Picture colors;
    Picture mask;
};

class ImageListObject final : public HandleObject {
public:
    ImageListObject(int cx, int cy, UINT flags, int initial) : m_cx(cx), m_cy(cy), m_flags(flags)
    {
        m_images.reserve(static_cast<std::size_t>(std::max(initial, 0)));
    }
    ~ImageListObject() override { RemoveAll(); }

    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    bool Masked() const { return (m_flags & ILC_MASK) != 0; }
    int Count() const { return static_cast<int>(m_images.size()); }
    COLORREF background = CLR_NONE;

    // Copies the strip's images in; the mask comes from the mask bitmap, or from the pixels of
    // the mask colour when there is none. Returns the first new index or -1.
    int AddStrip(HBITMAP strip, HBITMAP maskStrip, const COLORREF* maskColor)
    {
        BITMAP info{};
        if (strip == nullptr || GetObjectW(strip, sizeof(info), &info) == 0 || info.bmWidth < m_cx || info.bmHeight < 1)
            return -1;
        int count = info.bmWidth / m_cx;
        int first = Count();
        HDC source = CreateCompatibleDC(nullptr);
        HDC target = CreateCompatibleDC(nullptr);
        // A monochrome strip's 0 bits come out black and its 1 bits white.
        SetTextColor(target, RGB(0, 0, 0));
        SetBkColor(target, RGB(255, 255, 255));
        for (int i = 0; i < count; ++i) {
            Image image{NewPicture(m_cx, m_cy), NewPicture(m_cx, m_cy)};
            if (image.colors.bitmap == nullptr || image.mask.bitmap == nullptr) {
                Free(image);
                break;
            }
            Copy(source, strip, target, image.colors.bitmap, i);
            std::fill(image.mask.bits, image.mask.bits + m_cx * m_cy, 0);
            if (Masked() && maskStrip != nullptr) {
                Copy(source, maskStrip, target, image.mask.bitmap, i);
            } else if (Masked() && maskColor != nullptr) {
                std::uint32_t key = PixelOf(*maskColor);
                for (int p = 0; p < m_cx * m_cy; ++p) {
                    if ((image.colors.bits[p] & kWhite) == key)
                        image.mask.bits[p] = kWhite;
                }
            }
            BlackenTransparent(image);
            m_images.push_back(image);
        }
        DeleteDC(source);
        DeleteDC(target);
        return Count() > first ? first : -1;
    }

    // Puts an icon's picture, scaled to the list's size, at `index`, or after the last image for -1;
    // its mask is the icon's own. Returns the image's index or -1.
    int PutIcon(int index, HICON icon)
    {
        if (icon == nullptr || index < -1 || index >= Count())
            return -1;
        Image image{NewPicture(m_cx, m_cy), NewPicture(m_cx, m_cy)};
        if (image.colors.bitmap == nullptr || image.mask.bitmap == nullptr) {
            Free(image);
            return -1;
        }
        HDC target = CreateCompatibleDC(nullptr);
        bool drawn;
        {
            ScopedHDCState keep(target);
            SelectObject(target, image.colors.bitmap);
            drawn = DrawIconEx(target, 0, 0, icon, m_cx, m_cy, 0, nullptr, DI_IMAGE) != FALSE;
            SelectObject(target, image.mask.bitmap);
            drawn = drawn && DrawIconEx(target, 0, 0, icon, m_cx, m_cy, 0, nullptr, DI_MASK) != FALSE;
        }
        DeleteDC(target);
        if (!drawn) {
            Free(image);
            return -1;
        }
        if (!Masked())
            std::fill(image.mask.bits, image.mask.bits + m_cx * m_cy, 0);
        BlackenTransparent(image);
        if (index == -1) {
            m_images.push_back(image);
            return Count() - 1;
        }
        Free(m_images[static_cast<std::size_t>(index)]);
        m_images[static_cast<std::size_t>(index)] = image;
        return index;
    }

    bool Remove(int index)
    {
        if (index == -1) {
            RemoveAll();
            return true;
        }
        if (index < 0 || index >= Count())
            return false;
        Free(m_images[static_cast<std::size_t>(index)]);
        m_images.erase(m_images.begin() + index);
        return true;
    }

    bool Draw(int index, HDC dc, int x, int y, UINT style) const
    {
        if (index < 0 || index >= Count() || dc == nullptr)
            return false;
        const Image& image = m_images[static_cast<std::size_t>(index)];
        HDC memory = CreateCompatibleDC(dc);
        if ((style & ILD_MASK) != 0) {
            {
                ScopedHDCState keep(memory);
                SelectObject(memory, image.mask.bitmap);
                BitBlt(dc, x, y, m_cx, m_cy, memory, 0, 0, SRCCOPY);
            }
            DeleteDC(memory);
            return true;
        }
        Picture blended{};
        HBITMAP colors = image.colors.bitmap;
        if ((style & (ILD_BLEND25 | ILD_BLEND50)) != 0) {
            // The selected look: the image's own pixels mixed with the highlight colour.
            blended = NewPicture(m_cx, m_cy);
            if (blended.bitmap != nullptr) {
                Blend(image, blended.bits, (style & ILD_BLEND50) ? 2 : 4);
                colors = blended.bitmap;
            }
        }
        bool throughMask = Masked() && ((style & ILD_TRANSPARENT) != 0 || background == CLR_NONE);
        if (!throughMask && Masked()) {
            HBRUSH brush = CreateSolidBrush(background);
            RECT area{x, y, x + m_cx, y + m_cy};
            FillRect(dc, &area, brush);
            DeleteObject(brush);
        }
        {
            ScopedHDCState keep(memory);
            SelectObject(memory, image.mask.bitmap);
            if (Masked())
                BitBlt(dc, x, y, m_cx, m_cy, memory, 0, 0, SRCAND);
            SelectObject(memory, colors);
            BitBlt(dc, x, y, m_cx, m_cy, memory, 0, 0, Masked() ? SRCPAINT : SRCCOPY);
        }
        DeleteDC(memory);
        if (blended.bitmap != nullptr)
            DeleteObject(blended.bitmap);
        return true;
    }

private:
    // Transparent pixels of the image are black, so that SRCPAINT leaves them be; the mask is white
    // exactly where the image is transparent.
    void BlackenTransparent(Image& image) const
    {
        for (int p = 0; p < m_cx * m_cy; ++p) {
            if ((image.mask.bits[p] & kWhite) == kWhite)
                image.colors.bits[p] = 0;
            else
                image.mask.bits[p] = 0;
        }
    }

    void Copy(HDC source, HBITMAP from, HDC target, HBITMAP to, int index) const
    {
        ScopedHDCState keepSource(source);
        ScopedHDCState keepTarget(target);
        SelectObject(source, from);
        SelectObject(target, to);
        BitBlt(target, 0, 0, m_cx, m_cy, source, index * m_cx, 0, SRCCOPY);
    }

    // One part highlight to (parts - 1) parts image, on the opaque pixels only.
    void Blend(const Image& image, std::uint32_t* out, int parts) const
    {
        std::uint32_t highlight = PixelOf(GetSysColor(COLOR_HIGHLIGHT));
        for (int p = 0; p < m_cx * m_cy; ++p) {
            if ((image.mask.bits[p] & kWhite) == kWhite) {
                out[p] = 0;
                continue;
            }
            std::uint32_t mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                std::uint32_t a = (image.colors.bits[p] >> shift) & 0xFF;
                std::uint32_t h = (highlight >> shift) & 0xFF;
                mixed |= ((a * static_cast<std::uint32_t>(parts - 1) + h) / static_cast<std::uint32_t>(parts)) << shift;
            }
            out[p] = mixed;
        }
    }

    static void Free(Image& image)
    {
        if (image.colors.bitmap != nullptr)
            DeleteObject(image.colors.bitmap);
        if (image.mask.bitmap != nullptr)
            DeleteObject(image.mask.bitmap);
        image = Image{};
    }

    void RemoveAll()
    {
        for (Image& image : m_images)
            Free(image);
        m_images.clear();
    }

    int m_cx;
    int m_cy;
    UINT m_flags;
    std::vector<Image> m_images;
};

std::shared_ptr<ImageListObject> Find(HIMAGELIST list)
{
    return FindHandleOf<ImageListObject>(HandleValue(list), HandleKind::ImageList);
}

} // namespace
} // namespace platform

using platform::Find;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow)
{
    (void)grow; // images are kept one by one, so the list never needs room made in advance
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto list = std::make_shared<platform::ImageListObject>(cx, cy, flags, initial);
    return reinterpret_cast<HIMAGELIST>(platform::AddHandle(platform::HandleKind::ImageList, list));
}

BOOL ImageList_Destroy(HIMAGELIST list)
{
    return platform::RemoveHandle(platform::HandleValue(list), platform::HandleKind::ImageList) != nullptr;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask)
{
    auto object = Find(list);
    return object ? object->AddStrip(image, mask, nullptr) : -1;
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor)
{
    auto object = Find(list);
    return object ? object->AddStrip(image, nullptr, &maskColor) : -1;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    auto object = Find(list);
    return object ? object->PutIcon(index, icon) : -1;
}

BOOL ImageList_Remove(HIMAGELIST list, int index)
{
    auto object = Find(list);
    return object && object->Remove(index);
}

int ImageList_GetImageCount(HIMAGELIST list)
{
    auto object = Find(list);
    return object ? object->Count() : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    auto object = Find(list);
    if (!object || cx == nullptr || cy == nullptr)
        return FALSE;
    *cx = object->Width();
    *cy = object->Height();
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    auto object = Find(list);
    if (!object)
        return CLR_NONE;
    COLORREF previous = object->background;
    object->background = color;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list)
{
    auto object = Find(list);
    return object ? object->background : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    auto object = Find(list);
    return object && object->Draw(index, dc, x, y, style);
}
