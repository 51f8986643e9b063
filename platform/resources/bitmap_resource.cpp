// LoadBitmapW: a BITMAP resource is a bitmap file without its file header (the information
// header, the masks or colour table, the rows). It becomes a DIB section of its own depth, after
// every size in it has been checked against the resource's length.
#include <cstring>
#include <vector>

#include "platform/resources/resource_module.h"
#include "platform/win32_file.h"
#include "platform/win32_gdi.h"

namespace platform {
namespace {

constexpr size_t kInfoHeader = 40;

HBITMAP BitmapFromResource(const BYTE* data, size_t size)
{
    BITMAPINFOHEADER header;
    if (size < kInfoHeader)
        return nullptr;
    std::memcpy(&header, data, kInfoHeader);
    // The information header or one of its longer successors; the core header is not read.
    if (header.biSize < kInfoHeader || header.biSize > size)
        return nullptr;
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN || header.biPlanes != 1)
        return nullptr;
    int depth = header.biBitCount;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return nullptr;
    size_t extra = 0; // masks or colour table after the header
    if (header.biCompression == BI_BITFIELDS) {
        if (depth != 16 && depth != 32)
            return nullptr;
        // The three masks follow a short header and sit inside a longer one, at the same place.
        extra = header.biSize == kInfoHeader ? 12 : 0;
        if (header.biSize > kInfoHeader && header.biSize < kInfoHeader + 12)
            return nullptr;
    } else if (header.biCompression == BI_RGB) {
        // Deeper pictures may still carry a table of the colours they use, before their rows.
        extra = size_t(header.biClrUsed) * sizeof(RGBQUAD);
    } else {
        return nullptr;
    }
    if (depth <= 8) {
        DWORD most = 1u << depth;
        if (header.biClrUsed > most)
            return nullptr;
        extra = size_t(header.biClrUsed ? header.biClrUsed : most) * sizeof(RGBQUAD);
    }
    if (extra > size - header.biSize)
        return nullptr;
    size_t bitsOffset = header.biSize + extra;
    std::uint64_t stride = ((std::uint64_t(header.biWidth) * depth + 31) / 32) * 4;
    std::uint64_t rows = header.biHeight < 0 ? std::uint64_t(-std::int64_t(header.biHeight)) : header.biHeight;
    if (stride * rows > size - bitsOffset)
        return nullptr;

    // The description CreateDIBSection reads: the short header, then the masks or the table.
    size_t described = header.biCompression == BI_BITFIELDS ? 12 : depth <= 8 ? extra : 0;
    std::vector<BYTE> info(kInfoHeader + described);
    BITMAPINFOHEADER copy = header;
    copy.biSize = kInfoHeader;
    std::memcpy(info.data(), &copy, kInfoHeader);
    std::memcpy(info.data() + kInfoHeader, data + (header.biCompression == BI_BITFIELDS ? kInfoHeader : header.biSize),
                info.size() - kInfoHeader);
    void* bits = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr)
        return bitmap;
    std::memcpy(bits, data + bitsOffset, static_cast<size_t>(stride * rows));
    return bitmap;
}

} // namespace
} // namespace platform

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name)
{
    platform::ResourceData found;
    std::shared_ptr<platform::ResourceModuleBlock> block;
    if (!platform::FindModuleResource(RT_BITMAP, name, found, block))
        return nullptr;
    HBITMAP bitmap = platform::BitmapFromResource(found.data, found.size);
    if (bitmap == nullptr)
        SetLastError(ERROR_INVALID_DATA);
    return bitmap;
}
