// How the OBEX layer looks up a peer's host name. Part of platform/testing/, the seams only tests use: no
// code of the layer or the program includes it.
#pragma once

#include "platform/obex/peer_lookup.h"

namespace platform::testing {

// Puts `lookup` in the place of getaddrinfo for every later LookUpPeer; null puts getaddrinfo back.
void SetAddressLookup(obex::AddressLookup lookup);

} // namespace platform::testing
