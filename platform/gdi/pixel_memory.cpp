#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

// From this size on a block is mapped on its own (glibc maps such blocks itself and returns their
// pages to the kernel at every free, which is the cost this file avoids).
constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

// The large blocks handed out, with their mapped lengths, and the last one freed, kept for the
// next request it suits.
struct LargeBlocks {
    std::mutex lock;
    std::unordered_map<void*, std::size_t> mapped;
    void* kept = nullptr;
    std::size_t keptBytes = 0;
};

LargeBlocks& Large()
{
    static LargeBlocks* blocks = new LargeBlocks; // used until the very end of the process
    return *blocks;
}

// A kept block serves a large request of at most its size and more than half of it, so that
// little of it lies idle.
bool Suits(std::size_t kept, std::size_t wanted) { return wanted <= kept && wanted > kept / 2; }

void* MapLargeBlock(std::size_t bytes)
{
    void* address = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // A hint only: without huge pages the block works the same, with more page faults.
    ::madvise(address, bytes, MADV_HUGEPAGE);
#endif
    return address;
}

} // namespace

std::uint8_t* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes < kLargeBlock)
        return static_cast<std::uint8_t*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
    LargeBlocks& large = Large();
    void* reused = nullptr;
    void* released = nullptr;
    std::size_t releasedBytes = 0;
    {
        std::lock_guard<std::mutex> guard(large.lock);
        if (large.kept != nullptr && Suits(large.keptBytes, bytes)) {
            reused = large.kept;
            large.mapped[reused] = large.keptBytes;
        } else {
            // Given back before a new block is mapped: the two are never held together.
            released = large.kept;
            releasedBytes = large.keptBytes;
        }
        large.kept = nullptr;
        large.keptBytes = 0;
    }
    if (released != nullptr)
        ::munmap(released, releasedBytes);
    if (reused != nullptr) {
        // Only the part asked for is ever read.
        std::memset(reused, 0, bytes);
        return static_cast<std::uint8_t*>(reused);
    }
    void* fresh = MapLargeBlock(bytes); // fresh pages are zero
    if (fresh == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(large.lock);
    large.mapped[fresh] = bytes;
    return static_cast<std::uint8_t*>(fresh);
}

void FreePixelMemory(std::uint8_t* bits)
{
    if (bits == nullptr)
        return;
    LargeBlocks& large = Large();
    void* released = nullptr;
    std::size_t releasedBytes = 0;
    {
        std::lock_guard<std::mutex> guard(large.lock);
        auto found = large.mapped.find(bits);
        if (found == large.mapped.end()) {
            std::free(bits);
            return;
        }
        released = large.kept;
        releasedBytes = large.keptBytes;
        large.kept = bits;
        large.keptBytes = found->second;
        large.mapped.erase(found);
    }
    if (released != nullptr)
        ::munmap(released, releasedBytes);
}

} // namespace platform
