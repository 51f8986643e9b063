// The host programs the shell and the messaging started. Part of platform/testing/, the seams only tests
// use: no code of the layer or the program includes it.
#pragma once

namespace platform::testing {

// Waits for every program started so far to end, so that what they recorded can be read.
void WaitForStartedPrograms();

} // namespace platform::testing
