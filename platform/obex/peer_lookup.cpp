/*
 * Bounds a blocking name lookup by running it on a detached thread while the caller waits on a
 * condition variable. Both sides hold one shared record, and its lock decides who owns the address
 * list: the caller if the thread finished in time, the thread if the caller gave up first.
 */
#include "platform/obex/peer_lookup.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::obex {
namespace {

std::atomic<AddressLookup> g_lookup{nullptr};

// What the caller and the lookup's thread share; whichever finishes last lets it go.
struct PendingLookup {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false; // the caller stopped waiting: the thread frees what it found
    addrinfo* found = nullptr;
};

} // namespace

std::atomic<AddressLookup>& PeerAddressLookup() { return g_lookup; }

addrinfo* LookUpPeer(const std::string& host, unsigned short port, int timeoutMs)
{
    AddressLookup lookup = g_lookup.load();
    if (!lookup)
        lookup = &::getaddrinfo;
    auto pending = std::make_shared<PendingLookup>();
    // Everything is captured by value because the thread can outlive this call and the caller's
    // strings.
    std::thread([pending, lookup, host, service = std::to_string(port)] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (lookup(host.c_str(), service.c_str(), &hints, &found) != 0)
            found = nullptr;
        // Locked only after the lookup, since holding the lock during it would keep the timed wait
        // from returning.
        std::lock_guard guard(pending->lock);
        if (pending->abandoned) {
            if (found)
                ::freeaddrinfo(found);
            return;
        }
        pending->found = found;
        pending->finished = true;
        pending->done.notify_all();
    }).detach();
    std::unique_lock guard(pending->lock);
    // The predicate covers a result that came before the wait began and spurious wake-ups. On a
    // timeout the lock is held again, so the thread cannot publish a result between this check and
    // the flag.
    if (!pending->done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return pending->finished; })) {
        pending->abandoned = true;
        return nullptr;
    }
    return pending->found;
}

} // namespace platform::obex
