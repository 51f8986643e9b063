/*
 * Stores a replacement address lookup in the OBEX layer's shared slot.
 */
#include "platform/testing/address_lookup.h"

namespace platform::testing {

void SetAddressLookup(obex::AddressLookup lookup) { obex::PeerAddressLookup().store(lookup); }

} // namespace platform::testing
