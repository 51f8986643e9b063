/*
 * Turns a module's toolbar resource into button sizes and command ids: the loader finds the data,
 * and the parser checks and decodes it through a bounded reader.
 */
#include "platform/resources/toolbar_resource.h"

#include "platform/resources/resource_module.h"
#include "platform/win32_file.h"

namespace platform {

bool ParseToolbarResource(const void* data, size_t size, ToolbarResource& toolbar)
{
    ResourceReader reader(data, size);
    WORD version, width, height, count;
    if (!reader.ReadWord(version) || !reader.ReadWord(width) || !reader.ReadWord(height) || !reader.ReadWord(count))
        return false;
    // Checking the whole id list here is why the loop can ignore ReadWord's result: a count of 3
    // needs 6 more bytes.
    if (version != 1 || reader.Left() / 2 < count)
        return false;
    ToolbarResource result;
    result.buttonWidth = width;
    result.buttonHeight = height;
    result.commands.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        WORD id;
        reader.ReadWord(id);
        result.commands.push_back(id);
    }
    // The caller's toolbar is replaced only now, so failed parsing leaves it unchanged.
    toolbar = std::move(result);
    return true;
}

bool LoadToolbarResource(HINSTANCE, LPCWSTR name, ToolbarResource& toolbar)
{
    ResourceData found;
    std::shared_ptr<ResourceModuleBlock> block;
    if (!FindModuleResource(RT_TOOLBAR, name, found, block))
        return false;
    if (!ParseToolbarResource(found.data, found.size, toolbar)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

} // namespace platform
