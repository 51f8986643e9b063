// Arbitrary registry files: the reader skips what it cannot read or refuses the whole file (keys
// nested too deep), what it writes back reads the same way again, and the file's own lines read
// back as the file did.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/registry_document.h"
#include "platform/registry/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    platform::RegistryTree tree;
    if (platform::ParseRegistryText(text, tree) == platform::kRegistryTooDeep)
        return 0;
    if (platform::RegistryDocument(text).Text() != text)
        std::abort();
    std::string written = platform::FormatRegistryText(tree);
    platform::RegistryTree again;
    if (platform::ParseRegistryText(written, again) != 0)
        std::abort();
    if (platform::FormatRegistryText(again) != written)
        std::abort();
    return 0;
}
