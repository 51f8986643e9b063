// A fixed-size heap buffer framed by guard words; the destructor reports a damaged frame.
#pragma once

#include <cstdint>

class MemBuffer {
public:
    explicit MemBuffer(int size);
    ~MemBuffer();
    MemBuffer(const MemBuffer&) = delete;
    MemBuffer& operator=(const MemBuffer&) = delete;

    // data + index when 0 <= index < size, otherwise null.
    unsigned char* At(int index);

    unsigned char* data;
    std::int32_t size;
};
