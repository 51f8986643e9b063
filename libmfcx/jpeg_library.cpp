/*
 * Binds the JPEG functions at run time and hands out one shared table of them. LoadJpegLibrary
 * runs Open under a once flag, and Open passes OpenLibraryTable a callback that ties each symbol
 * name to its field. The outcome is kept beside the table, so later calls only read it.
 */
#include "libmfcx/jpeg_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace {

// The name the library is installed under (its soname), the one the linker would have recorded.
constexpr const char* kLibraryName = "libjpeg.so.62";
constexpr const char* kWhat = "JPEG library";

bool Open(JpegLibrary* table)
{
    return platform::OpenLibraryTable(kLibraryName, kWhat, table, [&t = *table](auto bind) {
        // The chain stops at the first name that fails to bind, so one missing function fails the
        // whole table.
        return bind("jpeg_std_error", t.std_error) && bind("jpeg_CreateCompress", t.CreateCompress) &&
            bind("jpeg_CreateDecompress", t.CreateDecompress) && bind("jpeg_destroy_compress", t.destroy_compress) &&
            bind("jpeg_destroy_decompress", t.destroy_decompress) && bind("jpeg_stdio_dest", t.stdio_dest) &&
            bind("jpeg_stdio_src", t.stdio_src) && bind("jpeg_set_defaults", t.set_defaults) &&
            bind("jpeg_set_quality", t.set_quality) && bind("jpeg_start_compress", t.start_compress) &&
            bind("jpeg_write_scanlines", t.write_scanlines) && bind("jpeg_finish_compress", t.finish_compress) &&
            bind("jpeg_read_header", t.read_header) && bind("jpeg_start_decompress", t.start_decompress) &&
            bind("jpeg_read_scanlines", t.read_scanlines) && bind("jpeg_finish_decompress", t.finish_decompress);
    });
}

} // namespace

const JpegLibrary* LoadJpegLibrary()
{
    static std::once_flag once;
    static JpegLibrary table;
    static bool loaded = false;
    // Threads that arrive during the first call wait until loaded is set. A failed attempt counts
    // as done and is not repeated.
    std::call_once(once, [] { loaded = Open(&table); });
    return loaded ? &table : nullptr;
}
