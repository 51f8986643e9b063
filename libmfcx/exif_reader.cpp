// Exif tag reader: walks the JPEG segments to APP1, then the TIFF header and its directories.
#include "libmfcx/exif_reader.h"

#include <cstring>

namespace {

constexpr std::uint16_t kTypeShort = 3;

std::uint16_t FromLittle16(const std::uint8_t* b) { return static_cast<std::uint16_t>(b[0] | (b[1] << 8)); }

// Each byte is widened to 32 bits before its shift; as a plain int, b[3] << 24 would overflow from
// 0x80 up.
std::uint32_t FromLittle32(const std::uint8_t* b)
{
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
        (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

} // namespace

// The JPEG is taken to begin at the current position, which need not be the start of the file.
ExifReader::ExifReader(FILE* file) : m_file(file), m_start(std::ftell(file)) {}

// The file must still be open here: the reader seeks in it but does not close it.
ExifReader::~ExifReader() { std::fseek(m_file, m_start, SEEK_SET); }

// Numbers are assembled from bytes as little-endian; a big-endian number is first turned around.
void ExifReader::ReverseBytes(std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count / 2; ++i) {
        std::uint8_t t = bytes[i];
        bytes[i] = bytes[count - 1 - i];
        bytes[count - 1 - i] = t;
    }
}

bool ExifReader::ReadU16(std::uint16_t* out)
{
    std::uint8_t b[2];
    if (std::fread(b, 1, 2, m_file) != 2)
        return false;
    if (!m_littleEndian)
        ReverseBytes(b, 2);
    *out = FromLittle16(b);
    return true;
}

bool ExifReader::ReadU32(std::uint32_t* out)
{
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, m_file) != 4)
        return false;
    if (!m_littleEndian)
        ReverseBytes(b, 4);
    *out = FromLittle32(b);
    return true;
}

int ExifReader::Read()
{
    m_tags.clear();
    std::fseek(m_file, m_start, SEEK_SET);
    std::uint16_t soi = 0;
    if (!ReadU16(&soi) || soi != 0xFFD8)
        return -1;
    // A missing APP1 lets the parse fail at its "Exif" test, leaving the map empty.
    FindApp1();
    ParseApp1();
    // Counts distinct tags, including those stored before a directory broke off.
    return static_cast<int>(m_tags.size());
}

int ExifReader::FindApp1()
{
    int marker = 0;
    int code = 0;
    for (;;) {
        marker = std::fgetc(m_file);
        // Also ends the loop at end of file, because fgetc returns EOF as an int that differs from
        // 0xFF.
        if (marker != 0xFF)
            break;
        code = std::fgetc(m_file);
        // Stops just behind the marker, so ParseApp1 begins with the segment's length.
        if (code == 0xE1)
            break;
        std::uint16_t length = 0;
        if (!ReadU16(&length))
            return -1;
        // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip.
        if (std::fseek(m_file, static_cast<long>(length) - 2, SEEK_CUR) != 0)
            return -1;
    }
    return (marker == 0xFF && code == 0xE1) ? 0 : -1;
}

int ExifReader::ParseApp1()
{
    std::uint16_t segmentLength = 0;
    if (!ReadU16(&segmentLength))
        return -1;
    std::uint8_t header[6];
    if (std::fread(header, 1, sizeof header, m_file) != sizeof header)
        return -1;
    if (std::memcmp(header, "Exif\0\0", 6) != 0)
        return -2;

    // Offsets in the TIFF data count from its byte-order mark. With the JPEG at 0 and APP1 right
    // after SOI, that is 2 + 2 + 2 + 6 = 12, so a directory offset of 8 means file position 20.
    long tiffStart = std::ftell(m_file);
    std::uint8_t order[2];
    if (std::fread(order, 1, 2, m_file) != 2)
        return -1;
    // Must be set before the next number is read, as 42 is stored in the order announced here: 2A
    // 00 after II, else 00 2A.
    m_littleEndian = order[0] == 'I' && order[1] == 'I';
    std::uint16_t magic = 0;
    if (!ReadU16(&magic) || magic != 42)
        return -1;
    std::uint32_t ifd0 = 0;
    if (!ReadU32(&ifd0))
        return -1;

    int n = ParseIfd(tiffStart + static_cast<long>(ifd0));
    auto exif = m_tags.find(kTagExifIfdPointer);
    // An APP1 segment is at most 64 KiB long, so the low 16 bits hold any offset inside it.
    if (n > 0 && exif != m_tags.end())
        ParseIfd(tiffStart + static_cast<long>(exif->second.value & 0xFFFF));
    return 0;
}

int ExifReader::ParseIfd(long position)
{
    if (std::fseek(m_file, position, SEEK_SET) != 0)
        return -1;
    std::uint16_t count = 0;
    if (!ReadU16(&count))
        return -1;
    // Entries are read back to back, so a short read returns -1 at once but keeps the entries
    // already stored.
    for (int i = 0; i < count; ++i) {
        ExifIfdEntry entry;
        std::uint8_t field[4];
        if (!ReadU16(&entry.tag) || !ReadU16(&entry.type) || !ReadU32(&entry.count) ||
            std::fread(field, 1, 4, m_file) != 4)
            return -1;
        // A big-endian SHORT of 6 is 00 06 00 00. Turning only the first two bytes gives 6;
        // turning all four would give 0x00060000, whose low half is 0.
        if (entry.type == kTypeShort) {
            if (!m_littleEndian)
                ReverseBytes(field, 2);
            entry.value = FromLittle16(field);
        } else {
            if (!m_littleEndian)
                ReverseBytes(field, 4);
            entry.value = FromLittle32(field);
        }
        m_tags.emplace(entry.tag, entry); // the first entry of a tag stays
    }
    return count;
}

// Takes the low 16 bits whatever the entry's type; an absent tag leaves out unchanged.
bool ExifReader::GetShort(std::uint16_t tag, std::uint16_t* out) const
{
    auto it = m_tags.find(tag);
    if (it == m_tags.end())
        return false;
    *out = static_cast<std::uint16_t>(it->second.value & 0xFFFF);
    return true;
}

bool ExifReader::GetLong(std::uint16_t tag, std::uint32_t* out) const
{
    auto it = m_tags.find(tag);
    if (it == m_tags.end())
        return false;
    *out = it->second.value;
    return true;
}
