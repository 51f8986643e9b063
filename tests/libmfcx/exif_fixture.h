// Builds Exif APP1 segments in either byte order, and splices them into JPEG files, so that the
// Exif tests and the JPEG loader tests share one description of the layout.
#pragma once

#include <cstdint>
#include <vector>

namespace exif_fixture {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type; // 3 SHORT, 4 LONG, 7 UNDEFINED ...
    std::uint32_t count;
    std::uint32_t value; // SHORT values go to the first two bytes of the field
};

enum class Order { Little, Big };

inline void Put16(Bytes& out, std::uint16_t v, Order order)
{
    if (order == Order::Little) {
        out.push_back(v & 0xFF);
        out.push_back(v >> 8);
    } else {
        out.push_back(v >> 8);
        out.push_back(v & 0xFF);
    }
}

inline void Put32(Bytes& out, std::uint32_t v, Order order)
{
    if (order == Order::Little) {
        Put16(out, v & 0xFFFF, order);
        Put16(out, v >> 16, order);
    } else {
        Put16(out, v >> 16, order);
        Put16(out, v & 0xFFFF, order);
    }
}

inline void PutIfd(Bytes& tiff, const std::vector<Entry>& entries, Order order)
{
    Put16(tiff, static_cast<std::uint16_t>(entries.size()), order);
    for (const Entry& e : entries) {
        Put16(tiff, e.tag, order);
        Put16(tiff, e.type, order);
        Put32(tiff, e.count, order);
        if (e.type == 3) {
            Put16(tiff, static_cast<std::uint16_t>(e.value), order);
            Put16(tiff, 0, order);
        } else {
            Put32(tiff, e.value, order);
        }
    }
    Put32(tiff, 0, order); // no next directory
}

// The whole APP1 segment: FF E1, length, "Exif\0\0", TIFF header, IFD0 and, when exifIfd is not
// empty, the Exif sub-directory, linked from IFD0 through tag 34665.
inline Bytes App1(Order order, std::vector<Entry> ifd0, const std::vector<Entry>& exifIfd = {})
{
    Bytes tiff;
    tiff.push_back(order == Order::Little ? 'I' : 'M');
    tiff.push_back(order == Order::Little ? 'I' : 'M');
    Put16(tiff, 42, order);
    Put32(tiff, 8, order); // IFD0 right behind the header
    std::size_t ifd0Size = 2 + 12 * (ifd0.size() + (exifIfd.empty() ? 0 : 1)) + 4;
    if (!exifIfd.empty())
        ifd0.push_back({34665, 4, 1, static_cast<std::uint32_t>(8 + ifd0Size)});
    PutIfd(tiff, ifd0, order);
    if (!exifIfd.empty())
        PutIfd(tiff, exifIfd, order);

    Bytes app1 = {0xFF, 0xE1};
    Put16(app1, static_cast<std::uint16_t>(2 + 6 + tiff.size()), Order::Big);
    for (char c : {'E', 'x', 'i', 'f', '\0', '\0'})
        app1.push_back(static_cast<std::uint8_t>(c));
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    return app1;
}

// A JFIF APP0 segment, which cameras and converters put before APP1.
inline Bytes App0Jfif()
{
    return {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
}

// Puts the segments right behind the SOI marker of a JPEG file.
inline Bytes SpliceAfterSoi(const Bytes& jpeg, const Bytes& segments)
{
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), segments.begin(), segments.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

} // namespace exif_fixture
