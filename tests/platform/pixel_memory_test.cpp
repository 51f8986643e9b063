// The pixel memory keeps freed blocks for the next pictures: whatever a block held before, it must
// come back black, and a block that suits no request must not be handed out for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/pixel_memory.h"

namespace {

bool AllZero(const std::uint8_t* bits, std::size_t bytes)
{
    return std::all_of(bits, bits + bytes, [](std::uint8_t byte) { return byte == 0; });
}

struct Request {
    const char* why;
    std::size_t freed; // the block freed before, filled with white
    std::size_t wanted;
};

TEST(PixelMemory, EveryBlockComesBlackWhateverTheBlockBeforeItHeld)
{
    constexpr std::size_t kCanvas = 480 * 614 * 3;
    const Request requests[] = {
        {"a small block from the heap", 4096, 4096},
        {"the same canvas size again, served by the kept block", kCanvas, kCanvas},
        {"a little smaller than the kept block", kCanvas, kCanvas - 4096},
        {"larger than the kept block: mapped afresh", kCanvas, kCanvas * 2},
        {"a camera picture after a canvas", kCanvas, std::size_t{4000} * 3000 * 3},
    };
    for (const Request& r : requests) {
        SCOPED_TRACE(r.why);
        std::uint8_t* before = platform::AllocatePixelMemory(r.freed);
        ASSERT_NE(before, nullptr);
        std::fill(before, before + r.freed, std::uint8_t{0xFF});
        platform::FreePixelMemory(before);
        std::uint8_t* after = platform::AllocatePixelMemory(r.wanted);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(AllZero(after, r.wanted));
        // The whole of what was asked for can be written.
        std::fill(after, after + r.wanted, std::uint8_t{0x7F});
        platform::FreePixelMemory(after);
    }
}

// A picture's steps hold several blocks at once; each must be its own, and stay so when they come
// from the kept ones.
TEST(PixelMemory, BlocksHeldTogetherNeverOverlap)
{
    const std::vector<std::size_t> sizes = {36000000, 884160, 884160, 1179648, 300000};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::uint8_t*> held;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            held.push_back(platform::AllocatePixelMemory(sizes[i]));
            ASSERT_NE(held.back(), nullptr);
            ASSERT_TRUE(AllZero(held.back(), sizes[i])) << "round " << round << ", block " << i;
            std::fill(held.back(), held.back() + sizes[i], static_cast<std::uint8_t>(i + 1));
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_TRUE(std::all_of(held[i], held[i] + sizes[i],
                                    [i](std::uint8_t byte) { return byte == static_cast<std::uint8_t>(i + 1); }))
                << "round " << round << ", block " << i;
        }
        for (std::uint8_t* bits : held)
            platform::FreePixelMemory(bits);
    }
}

} // namespace
