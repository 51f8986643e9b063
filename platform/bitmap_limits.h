// The largest bitmap the device makes. A larger one is refused, as the device refuses it for lack
// of memory. A reader that never holds a picture whole (one shrunk as its rows are read) asks here,
// so that it refuses the very pictures that a whole read refuses.
#pragma once

namespace platform {

// True when a DIB section of width x height pixels at this depth stays within the device's limit
// (making it may still fail for want of memory).
bool DibSectionSizeAllowed(int width, int height, int bitsPerPixel);

} // namespace platform
