// Fuzz target: the dialog template reader must refuse any malformed block cleanly and never read
// past it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/dialog/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that any read past the block is caught.
    auto block = std::make_unique<std::uint8_t[]>(size ? size : 1);
    if (size)
        std::memcpy(block.get(), data, size);
    platform::DialogTemplate parsed;
    std::string error;
    if (platform::ParseDialogTemplate(block.get(), size, &parsed, &error)) {
        std::size_t total = parsed.title.size() + parsed.typeface.size();
        for (const auto& item : parsed.items)
            total += item.title.text.size() + item.creationData.size();
        volatile std::size_t sink = total;
        (void)sink;
    }
    return 0;
}
