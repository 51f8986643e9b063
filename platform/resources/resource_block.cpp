// Reading the binary resource format, refusing whatever does not fit inside the block.
#include "platform/resources/resource_block.h"

#include <cstdio>

namespace platform {
namespace {

// Data size, header size, and the fixed fields after the names.
constexpr size_t kSizeFields = 8;
constexpr size_t kTrailingFields = 16;

std::string At(size_t offset, const char* what)
{
    char text[96];
    std::snprintf(text, sizeof text, "resource at byte %zu: %s", offset, what);
    return text;
}

} // namespace

bool ParseResourceBlock(const void* data, size_t size, std::vector<ResourceEntry>& entries, std::string& problem)
{
    entries.clear();
    const auto* bytes = static_cast<const BYTE*>(data);
    size_t at = 0;
    while (at < size) {
        ResourceReader header(bytes + at, size - at);
        DWORD dataSize, headerSize;
        if (!header.ReadDword(dataSize) || !header.ReadDword(headerSize)) {
            problem = At(at, "header cut short");
            entries.clear();
            return false;
        }
        if (headerSize % 4 != 0 || headerSize < kSizeFields + 4 + kTrailingFields) {
            problem = At(at, "header size out of range");
            entries.clear();
            return false;
        }
        if (headerSize > size - at || dataSize > size - at - headerSize) {
            problem = At(at, "sizes reach past the end of the block");
            entries.clear();
            return false;
        }
        // The names are read inside the header alone, so a text cannot run into the data.
        ResourceReader names(bytes + at, headerSize);
        names.Skip(kSizeFields);
        ResourceEntry entry;
        WORD memoryFlags;
        DWORD dataVersion; // then the version and characteristics, which nothing reads
        if (!ReadResourceId(names, entry.type) || !ReadResourceId(names, entry.name)) {
            problem = At(at, "type or name without its end");
            entries.clear();
            return false;
        }
        names.AlignToDword();
        if (!names.ReadDword(dataVersion) || !names.ReadWord(memoryFlags) || !names.ReadWord(entry.language) ||
            names.Left() < 8) {
            problem = At(at, "header shorter than its names");
            entries.clear();
            return false;
        }
        entry.offset = at + headerSize;
        entry.size = dataSize;
        // The empty marker that opens a 32-bit file has type 0; it is no resource.
        if (!(entry.type.isOrdinal && entry.type.ordinal == 0))
            entries.push_back(std::move(entry));
        size_t end = at + headerSize + dataSize;
        at = (end + 3) & ~size_t(3);
        // The padding after the last resource may be left out.
        if (at > size)
            at = size;
    }
    return true;
}

} // namespace platform
