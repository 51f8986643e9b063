#include "platform/gdi/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {
namespace {

// From this size on a block is mapped on its own: the size from which the C library maps a block
// itself and returns its pages to the kernel at every free, which is the cost this file avoids.
constexpr std::size_t kMappedBlock = std::size_t{128} << 10;

// How many freed blocks are kept: a picture taken or opened passes through the decoded picture,
// the shrunk one, the turned one and the one shown.
constexpr std::size_t kKeptBlocks = 4;

struct Block {
    void* address = nullptr;
    std::size_t bytes = 0;
};

// The mapped blocks handed out, with their lengths, and those freed and kept, the newest last.
struct MappedBlocks {
    std::mutex lock;
    std::unordered_map<void*, std::size_t> mapped;
    std::vector<Block> kept;
};

MappedBlocks& Mapped()
{
    static MappedBlocks* blocks = new MappedBlocks; // used until the very end of the process
    return *blocks;
}

// A kept block serves a request of at most its size and more than half of it, so that little of
// it lies idle.
bool Suits(std::size_t kept, std::size_t wanted) { return wanted <= kept && wanted > kept / 2; }

void* MapBlock(std::size_t bytes)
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

void Unmap(const std::vector<Block>& blocks)
{
    for (const Block& block : blocks)
        ::munmap(block.address, block.bytes);
}

} // namespace

std::uint8_t* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes < kMappedBlock)
        return static_cast<std::uint8_t*>(std::calloc(bytes == 0 ? 1 : bytes, 1));
    MappedBlocks& blocks = Mapped();
    Block reused;
    std::vector<Block> released;
    {
        std::lock_guard<std::mutex> guard(blocks.lock);
        // The smallest kept block that suits, so that a larger one stays for a larger request.
        auto best = blocks.kept.end();
        for (auto kept = blocks.kept.begin(); kept != blocks.kept.end(); ++kept) {
            if (Suits(kept->bytes, bytes) && (best == blocks.kept.end() || kept->bytes < best->bytes))
                best = kept;
        }
        if (best != blocks.kept.end()) {
            reused = *best;
            blocks.kept.erase(best);
            blocks.mapped[reused.address] = reused.bytes;
        } else {
            // Given back before a new block is mapped: kept blocks and a new one are never held
            // together.
            released = std::move(blocks.kept);
            blocks.kept.clear();
        }
    }
    Unmap(released);
    if (reused.address != nullptr) {
        // Only the part asked for is ever read.
        std::memset(reused.address, 0, bytes);
        return static_cast<std::uint8_t*>(reused.address);
    }
    void* fresh = MapBlock(bytes); // fresh pages are zero
    if (fresh == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> guard(blocks.lock);
    blocks.mapped[fresh] = bytes;
    return static_cast<std::uint8_t*>(fresh);
}

void FreePixelMemory(std::uint8_t* bits)
{
    if (bits == nullptr)
        return;
    MappedBlocks& blocks = Mapped();
    Block released;
    {
        std::lock_guard<std::mutex> guard(blocks.lock);
        auto found = blocks.mapped.find(bits);
        if (found == blocks.mapped.end()) {
            std::free(bits);
            return;
        }
        blocks.kept.push_back({bits, found->second});
        blocks.mapped.erase(found);
        if (blocks.kept.size() > kKeptBlocks) {
            released = blocks.kept.front();
            blocks.kept.erase(blocks.kept.begin());
        }
    }
    if (released.address != nullptr)
        ::munmap(released.address, released.bytes);
}

} // namespace platform
