// The picture codec libraries, as they describe themselves while the program runs.
#pragma once

#include "platform/library_credits.h"

// libpng: its version and copyright lines from the library loaded at run time.
platform::LibraryCredit PngCredit();
// zlib, which libpng compresses with: its run-time version.
platform::LibraryCredit ZlibCredit();
// libjpeg-turbo: its copyright line from the library loaded at run time. The library has no call
// that gives its release, so the version is that of the headers the program was built with.
platform::LibraryCredit JpegCredit();
