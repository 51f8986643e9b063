// The binary resource format that the resource compiler writes (.res): a sequence of resources,
// each a header (data size, header size, type, name, padding to a multiple of four, data version,
// memory flags, language, version, characteristics) followed by its data and padding to a multiple
// of four. The first entry of a 32-bit file is an empty marker. Internal to the platform layer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/resources/resource_text.h"

namespace platform {

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    size_t offset = 0; // of the data, from the start of the block
    DWORD size = 0;
};

// Reads the whole block. Every header and every data part must lie inside it and every text must
// end inside its header; on the first that does not, returns false with `problem` saying what and
// where, and `entries` holds nothing.
bool ParseResourceBlock(const void* data, size_t size, std::vector<ResourceEntry>& entries, std::string& problem);

} // namespace platform
