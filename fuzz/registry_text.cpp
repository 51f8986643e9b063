// Arbitrary registry files: the reader skips what it cannot read, and what it writes back reads
// the same way again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::RegistryTree tree;
    platform::ParseRegistryText(text, tree);
    std::string written = platform::FormatRegistryText(tree);
    platform::RegistryTree again;
    if (platform::ParseRegistryText(written, again) != 0)
        std::abort();
    if (platform::FormatRegistryText(again) != written)
        std::abort();
    return 0;
}
