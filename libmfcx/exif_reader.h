// Reads the Exif tags of a JPEG file: the first image directory (IFD0) and the Exif
// sub-directory it points to, from the APP1 segment. The JPEG loader uses it to learn how the
// camera was held (tag 274, Orientation).
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>

// One 12-byte directory entry. The value field is decoded by type: a SHORT sits in the first
// two bytes of the field, every other type is the whole field as a 32-bit number (for values
// longer than four bytes that is their offset, which the reader does not follow).
struct ExifIfdEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t value = 0;
};

class ExifReader {
public:
    static constexpr std::uint16_t kTagOrientation = 274;
    static constexpr std::uint16_t kTagExifIfdPointer = 34665;

    // Borrows the open file; the file position is put back where it is now when the reader goes.
    explicit ExifReader(FILE* file);
    ~ExifReader();
    ExifReader(const ExifReader&) = delete;
    ExifReader& operator=(const ExifReader&) = delete;

    // -1 when the file does not start with a JPEG SOI marker, else the number of tags found.
    int Read();
    bool GetShort(std::uint16_t tag, std::uint16_t* out) const;
    bool GetLong(std::uint16_t tag, std::uint32_t* out) const;

private:
    int FindApp1();
    int ParseApp1();
    int ParseIfd(long position);
    bool ReadU16(std::uint16_t* out);
    bool ReadU32(std::uint32_t* out);
    static void ReverseBytes(std::uint8_t* bytes, std::size_t count);

    FILE* m_file;
    long m_start;
    bool m_littleEndian = false;
    std::map<std::uint16_t, ExifIfdEntry> m_tags;
};
