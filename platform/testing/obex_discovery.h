// The OBEX object's device discovery. Part of platform/testing/, the seams only tests use: no code of the
// layer or the program includes it.
#pragma once

namespace platform::testing {

// Discovery runs on its own thread; a test that changed the neighbourhood waits here until every
// running discovery has looked at the registry again and told its sinks.
void SettleDiscovery();

} // namespace platform::testing
