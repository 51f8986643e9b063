// Arbitrary registry files: bytes in any of the file's forms come back byte for byte when they are
// taken as text at all, the reader skips what it cannot read or refuses the whole file (keys
// nested too deep), what it writes back reads the same way again, and the file's own lines read
// back as the file did.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/registry/registry_document.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_text_form.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::RegistryTextForm form;
    std::string text, why;
    if (!platform::DecodeRegistryBytes(bytes, form, text, why))
        return 0;
    if (platform::EncodeRegistryText(form, text) != bytes)
        std::abort();
    platform::RegistryTree tree;
    size_t firstUnread = 0;
    int unread = platform::ParseRegistryText(text, tree, &firstUnread);
    if (unread == platform::kRegistryTooDeep)
        return 0;
    if ((unread == 0) != (firstUnread == 0))
        std::abort();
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
