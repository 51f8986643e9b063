// Block layout: "NBUG", size data bytes, "NBUG". The lines passed to the assertion box are the
// ones the diagnostics have always named, so reports stay comparable.
#include "lib/membuffer.h"

#include <cstdlib>
#include <cstring>

#include "lib/nobug.h"

namespace {

constexpr char kGuard[4] = {'N', 'B', 'U', 'G'};
constexpr const char* kSource = "lib/membuffer.cpp";

} // namespace

MemBuffer::MemBuffer(int size) : data(nullptr), size(size)
{
    if (size == 0)
        AssertionFailed(kSource, 26);
    // A negative size cannot be framed; it is treated like a failed allocation.
    auto* block = size >= 0 ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) + 8)) : nullptr;
    if (!block) {
        AssertionFailed(kSource, 32);
        this->size = 0;
        return;
    }
    std::memcpy(block, kGuard, 4);
    std::memcpy(block + size + 4, kGuard, 4);
    data = block + 4;
}

MemBuffer::~MemBuffer()
{
    if (!data)
        return;
    if (std::memcmp(data - 4, kGuard, 4) != 0)
        AssertionFailed(kSource, 73);
    if (std::memcmp(data + size, kGuard, 4) != 0)
        AssertionFailed(kSource, 77);
    std::free(data - 4);
    data = nullptr;
}

unsigned char* MemBuffer::At(int index)
{
    if (!data || index < 0 || index >= size)
        return nullptr;
    return data + index;
}
