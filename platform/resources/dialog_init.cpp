/*
 * Turns a dialog's DLGINIT data into a list of control ids, messages and wide texts.
 * LoadDialogInit finds the resource in the block in use and hands its bytes to ParseDialogInit,
 * which converts each entry's text through WideFromNarrow. The items own their texts, so they may
 * outlive the block, and one damaged entry drops them all.
 */
#include "platform/resources/dialog_init.h"

#include "platform/resources/resource_module.h"
#include "platform/win32_file.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

std::wstring WideFromNarrow(const BYTE* bytes, size_t length)
{
    size_t end = 0;
    while (end < length && bytes[end] != 0)
        ++end;
    std::wstring text;
    if (end == 0 || end > 0x7FFFFFFF)
        return text;
    const auto* narrow = reinterpret_cast<const char*>(bytes);
    // This call only measures. With an explicit length the terminator is not counted, so the
    // string gets no trailing null.
    int count = MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(end), nullptr, 0);
    if (count <= 0)
        return text;
    text.resize(static_cast<size_t>(count));
    MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(end), text.data(), count);
    return text;
}

} // namespace

bool ParseDialogInit(const void* data, size_t size, std::vector<DialogInitItem>& items)
{
    items.clear();
    ResourceReader reader(data, size);
    for (;;) {
        DialogInitItem item;
        // The list may end with its 0 id or with the data.
        if (!reader.ReadWord(item.controlId) || item.controlId == 0)
            return true;
        DWORD length;
        const BYTE* bytes;
        if (!reader.ReadWord(item.message) || !reader.ReadDword(length) || !reader.ReadBytes(length, bytes)) {
            items.clear();
            return false;
        }
        item.text = WideFromNarrow(bytes, length);
        items.push_back(std::move(item));
    }
}

bool LoadDialogInit(HINSTANCE, LPCWSTR dialog, std::vector<DialogInitItem>& items)
{
    items.clear();
    ResourceData found;
    std::shared_ptr<ResourceModuleBlock> block;
    // A resource that is not found is no error; only a name that cannot be a resource identifier
    // gives false here.
    if (!FindModuleResource(RT_DLGINIT, dialog, found, block))
        return GetLastError() != ERROR_INVALID_PARAMETER;
    if (!ParseDialogInit(found.data, found.size, items)) {
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    return true;
}

} // namespace platform
