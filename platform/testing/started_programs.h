// The host programs the shell and the messaging started. Part of platform/testing/, the seams only tests
// use: no code of the layer or the program includes it.
#pragma once

namespace platform::testing {

// Waits for every program started so far to end and be reaped, so that what they recorded can be
// read.
void WaitForStartedPrograms();

// Waits until every program that the layer runs and waits for (the camera's capture command) has
// ended and its end has reached the message queue: the loop that waits for it ends at its next
// message.
void WaitForWaitedPrograms();

// False makes the waits for host programs go without process file descriptors, as on a kernel or
// in a sandbox that has none; true (as the layer starts) lets them use one.
void AllowProcessDescriptors(bool allowed);

} // namespace platform::testing
