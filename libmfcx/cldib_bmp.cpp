// BMP files, read and written at the picture's own depth: the picture keeps the file's info header,
// colour table (or channel masks) and pixel rows as they are.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libmfcx/cldib.h"
#include "libmfcx/cldib_internal.h"
#include "platform/file_replacement.h"
#include "platform/message_box.h"
#include "platform/win32_file.h"
#include "platform/win32_gdi.h"

using namespace cldib_detail;

namespace cldib_detail {

int FileTableEntries(const BITMAPINFOHEADER& header)
{
    int entries = 0;
    switch (header.biBitCount) {
    case 1:
        entries = 2;
        break;
    case 2:
        entries = 4;
        break;
    case 4:
        entries = 16;
        break;
    case 8:
        entries = 256;
        break;
    case 16:
    case 32:
        // Only a bit-field file carries masks there; a plain 16- or 32-bit file has its pixels (or
        // an optional table that nothing reads) behind the header, and a tiny one would end early.
        return header.biCompression == BI_BITFIELDS ? 3 : 0;
    default:
        return 0;
    }
    if (header.biClrUsed != 0 && header.biClrUsed <= static_cast<DWORD>(entries))
        entries = static_cast<int>(header.biClrUsed);
    return entries;
}

} // namespace cldib_detail

namespace {

constexpr WORD kBmpSignature = 0x4D42; // "BM"
constexpr DWORD kFileHeaderBytes = 14;
constexpr DWORD kInfoHeaderBytes = 40;

DWORD ReadLittle32(const BYTE* bytes)
{
    return DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
}

void WriteLittle16(BYTE* bytes, WORD value)
{
    bytes[0] = static_cast<BYTE>(value);
    bytes[1] = static_cast<BYTE>(value >> 8);
}

void WriteLittle32(BYTE* bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

bool ReadExactly(HANDLE file, void* buffer, DWORD bytes)
{
    DWORD done = 0;
    return ReadFile(file, buffer, bytes, &done, nullptr) && done == bytes;
}

bool WriteExactly(FILE* file, const void* buffer, DWORD bytes) { return std::fwrite(buffer, 1, bytes, file) == bytes; }

void DebugBox(const wchar_t* text) { MessageBoxW(nullptr, text, L"Debug", MB_OK); }

// Closes the file on every way out of the reader and the writer.
class FileCloser {
public:
    explicit FileCloser(HANDLE file) : m_file(file) {}
    ~FileCloser() { CloseHandle(m_file); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;

private:
    HANDLE m_file;
};

} // namespace

namespace cldib_detail {

// Where the reader takes its bytes: a file, or a file's bytes held in memory.
class BmpSource {
public:
    virtual ~BmpSource() = default;
    // Exactly `bytes` bytes, or false.
    virtual bool Read(void* buffer, DWORD bytes) = 0;
    // Moves to `offset` from the start; false when it cannot.
    virtual bool Seek(DWORD offset) = 0;
};

} // namespace cldib_detail

namespace {

class FileSource final : public BmpSource {
public:
    explicit FileSource(HANDLE file) : m_file(file) {}
    bool Read(void* buffer, DWORD bytes) override { return ReadExactly(m_file, buffer, bytes); }
    bool Seek(DWORD offset) override
    {
        LONG offsetHigh = 0;
        return SetFilePointer(m_file, static_cast<LONG>(offset), &offsetHigh, FILE_BEGIN) == offset;
    }

private:
    HANDLE m_file;
};

class MemorySource final : public BmpSource {
public:
    MemorySource(const BYTE* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    bool Read(void* buffer, DWORD bytes) override
    {
        if (bytes > m_size - m_at)
            return false;
        std::memcpy(buffer, m_bytes + m_at, bytes);
        m_at += bytes;
        return true;
    }
    bool Seek(DWORD offset) override
    {
        if (offset > m_size)
            return false;
        m_at = offset;
        return true;
    }

private:
    const BYTE* m_bytes;
    size_t m_size;
    size_t m_at = 0;
};

} // namespace

int CLDIB::LoadBMP(const wchar_t* path)
{
    Free();
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    FileCloser closer(file);
    FileSource source(file);
    return ReadBMP(source);
}

int CLDIB::LoadBMP(const BYTE* bytes, size_t size)
{
    Free();
    if (bytes == nullptr)
        return -1;
    MemorySource source(bytes, size);
    return ReadBMP(source);
}

int CLDIB::ReadBMP(BmpSource& source)
{
    BYTE fileHeader[kFileHeaderBytes];
    if (!source.Read(fileHeader, kFileHeaderBytes) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return -1;
    DWORD fileSize = ReadLittle32(fileHeader + 2);
    DWORD pixelOffset = ReadLittle32(fileHeader + 10);

    BITMAPINFOHEADER info;
    if (!source.Read(&info, kInfoHeaderBytes) || info.biSize != kInfoHeaderBytes)
        return -1;

    int entries = FileTableEntries(info);
    auto* block = static_cast<BYTE*>(std::calloc(1, kInfoHeaderBytes + 4 * static_cast<size_t>(entries)));
    if (block == nullptr)
        return -1;
    std::memcpy(block, &info, kInfoHeaderBytes);
    m_pHeader = block;
    if (entries > 0) {
        m_pColorTable = reinterpret_cast<RGBQUAD*>(block + kInfoHeaderBytes);
        if (!source.Read(m_pColorTable, 4 * static_cast<DWORD>(entries))) {
            Free();
            return -1;
        }
    }

    std::int64_t pixelBytes = static_cast<std::int64_t>(fileSize) - pixelOffset;
    std::int64_t imageBytes = ImageBytesOf(info.biWidth, info.biBitCount, info.biHeight);
    if (imageBytes < pixelBytes)
        pixelBytes = imageBytes;

    void* bits = nullptr;
    m_hSection = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_hSection == nullptr || bits == nullptr) {
        DebugBox(L"Error CreateDIBSection");
        Free();
        return -1;
    }
    m_pBits = static_cast<BYTE*>(bits);

    bool positioned = source.Seek(pixelOffset);
    if (pixelBytes < 0 || !positioned || !source.Read(m_pBits, static_cast<DWORD>(pixelBytes))) {
        DebugBox(L"Lho Koq Error");
        Free();
        return -1;
    }
    return 0;
}

int CLDIB::SaveBMP(const wchar_t* path) const
{
    if (!IsValid() || m_pBits == nullptr)
        return -1;
    const auto& info = *reinterpret_cast<const BITMAPINFOHEADER*>(m_pHeader);

    // Behind the info header: n colour-table entries, or the three channel masks of a bit-field
    // picture, without which the file's pixels could not be read back.
    DWORD entries = static_cast<DWORD>(GetPaletteEntries());
    bool bitFields = info.biCompression == BI_BITFIELDS && (info.biBitCount == 16 || info.biBitCount == 32) &&
        m_pColorTable != nullptr;
    if (bitFields)
        entries = 3;
    // The pixel memory as held; a file's biSizeImage (0 is allowed, a wrong one happens) does not
    // decide how much is written.
    DWORD imageBytes = GetImageSize();
    DWORD tableBytes = 4 * entries;

    BYTE fileHeader[kFileHeaderBytes] = {};
    WriteLittle16(fileHeader, kBmpSignature);
    WriteLittle32(fileHeader + 2, kFileHeaderBytes + kInfoHeaderBytes + tableBytes + imageBytes);
    WriteLittle32(fileHeader + 10, kFileHeaderBytes + kInfoHeaderBytes + tableBytes);

    // The table as written: what the picture holds, padded with black where a loaded table was
    // shorter than its depth allows.
    auto* table = static_cast<BYTE*>(std::calloc(1, tableBytes + 1));
    if (table == nullptr)
        return -1;
    if (m_pColorTable != nullptr) {
        DWORD held = static_cast<DWORD>(FileTableEntries(info));
        std::memcpy(table, m_pColorTable, 4 * (held < entries ? held : entries));
    }

    platform::FileReplacement replacement(path);
    FILE* file = replacement.Stream();
    if (file == nullptr) {
        std::free(table);
        return -1;
    }
    bool written = WriteExactly(file, fileHeader, kFileHeaderBytes);
    written = WriteExactly(file, &info, kInfoHeaderBytes) && written;
    written = (tableBytes == 0 || WriteExactly(file, table, tableBytes)) && written;
    written = WriteExactly(file, m_pBits, imageBytes) && written;
    std::free(table);
    return written && replacement.Commit() ? 0 : -1;
}
