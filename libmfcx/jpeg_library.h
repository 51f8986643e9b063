// The JPEG library, opened when the first picture is read or written as JPEG rather than at every
// start. The table holds the library's own functions, called as they are.
#pragma once

#include <cstdio>

#include <jpeglib.h>

struct JpegLibrary {
    decltype(&::jpeg_std_error) std_error = nullptr;
    decltype(&::jpeg_CreateCompress) CreateCompress = nullptr;
    decltype(&::jpeg_CreateDecompress) CreateDecompress = nullptr;
    decltype(&::jpeg_destroy_compress) destroy_compress = nullptr;
    decltype(&::jpeg_destroy_decompress) destroy_decompress = nullptr;
    decltype(&::jpeg_stdio_dest) stdio_dest = nullptr;
    decltype(&::jpeg_stdio_src) stdio_src = nullptr;
    decltype(&::jpeg_set_defaults) set_defaults = nullptr;
    decltype(&::jpeg_set_quality) set_quality = nullptr;
    decltype(&::jpeg_start_compress) start_compress = nullptr;
    decltype(&::jpeg_write_scanlines) write_scanlines = nullptr;
    decltype(&::jpeg_finish_compress) finish_compress = nullptr;
    decltype(&::jpeg_read_header) read_header = nullptr;
    decltype(&::jpeg_start_decompress) start_decompress = nullptr;
    decltype(&::jpeg_read_scanlines) read_scanlines = nullptr;
    decltype(&::jpeg_finish_decompress) finish_decompress = nullptr;
};

// The installed library, opened on the first call and kept for the life of the process; nullptr
// when it cannot be opened or lacks a function (said once on stderr).
const JpegLibrary* LoadJpegLibrary();
