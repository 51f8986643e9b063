// The address of a peer named by host name: the lookup runs on a thread of its own so that a
// resolver that does not answer holds the caller no longer than the bound it gives.
#pragma once

#include <netdb.h>

#include <atomic>
#include <string>

namespace platform::obex {

// The stream addresses of host:port, or null when the name cannot be looked up within timeoutMs.
// Free a result with freeaddrinfo.
addrinfo* LookUpPeer(const std::string& host, unsigned short port, int timeoutMs);

// The lookup LookUpPeer calls; null stands for getaddrinfo (as it starts).
using AddressLookup = int (*)(const char* host, const char* service, const addrinfo* hints, addrinfo** found);
std::atomic<AddressLookup>& PeerAddressLookup();

} // namespace platform::obex
