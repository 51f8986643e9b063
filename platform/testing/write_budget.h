// A storage card that fills up. Part of platform/testing/, the seams only tests use: no code of the layer
// or the program includes it.
#pragma once

namespace platform::testing {

// After this many more bytes the device's storage is full: WriteFile writes what still fits and
// fails with ERROR_DISK_FULL, and streams from _wfopen write short counts. Negative: no limit.
void SetWriteBudget(long long bytes);

} // namespace platform::testing
