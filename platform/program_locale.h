// The character set the program's C library calls work in.
#pragma once

namespace platform {

// Makes the process's character classification and conversions Unicode, as the device's are: the
// user's locale when its character set is UTF-8, C.UTF-8 otherwise. Only the character category
// changes; numbers, dates and collation stay as the C library starts them, so files are written
// and read the same whatever the user's language. Called once at the program's start, before any
// other thread runs. False when no Unicode locale could be set.
bool UseProgramLocale();

} // namespace platform
