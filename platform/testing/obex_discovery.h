// The OBEX object's device discovery. This room holds what tests reach into the layer with; no
// code of the layer or the program includes it.
#pragma once

namespace platform::testing {

// Discovery runs on its own thread; a test that changed the neighbourhood waits here until every
// running discovery has looked at the registry again and told its sinks.
void SettleDiscovery();

} // namespace platform::testing
