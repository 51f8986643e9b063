// Fuzz target: the Exif reader alone, over the bytes of a JPEG file's head, from a stream in
// memory. The reader must stop cleanly on every input and put the stream back where it found it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "libmfcx/exif_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FILE* file = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
    if (file == nullptr)
        return 0;
    const long start = 0;
    {
        ExifReader reader(file);
        if (reader.Read() > 0) {
            std::uint16_t orientation = 0;
            std::uint32_t pointer = 0;
            reader.GetShort(ExifReader::kTagOrientation, &orientation);
            reader.GetLong(ExifReader::kTagExifIfdPointer, &pointer);
        }
    }
    if (std::ftell(file) != start)
        std::abort();
    std::fclose(file);
    return 0;
}
