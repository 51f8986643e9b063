/*
 * Hands a test's request straight to the device bag's rescan of running discoveries.
 */
#include "platform/testing/obex_discovery.h"

#include "platform/obex/device_bag.h"

namespace platform::testing {

void SettleDiscovery() { obex::RescanRunningDiscoveries(); }

} // namespace platform::testing
