// LoadStringW: string tables are kept in blocks of sixteen texts; block n + 1 holds the strings
// 16n to 16n + 15, each a count of UTF-16 units and the units, without a terminator.
#include <cstring>
#include <cwchar>

#include "platform/resources/resource_module.h"
#include "platform/win32_file.h"

namespace platform {
namespace {

// The text of string `id`, or false when its table or its entry is missing or damaged.
bool FindString(const ResourceModuleBlock& block, UINT id, std::wstring& text)
{
    ResourceData found;
    if (!FindResourceData(block, RT_STRING, MAKEINTRESOURCE((id >> 4) + 1), std::nullopt, found))
        return false;
    ResourceReader reader(found.data, found.size);
    for (UINT index = 0; index <= (id & 15); ++index) {
        WORD count;
        if (!reader.ReadWord(count) ||
            !(index == (id & 15) ? reader.ReadCountedText(count, text) : reader.Skip(size_t(count) * 2))) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return false;
        }
    }
    if (text.empty()) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    return true;
}

} // namespace
} // namespace platform

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int capacity)
{
    if (buffer == nullptr || capacity < 0 || id > 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::shared_ptr<platform::ResourceModuleBlock> block = platform::CurrentResources();
    std::wstring text;
    if (!platform::FindString(*block, id, text))
        return 0;
    if (capacity == 0) {
        // The read-only form: the buffer receives a pointer to a text that lives as long as the run.
        std::lock_guard guard(block->lock);
        const std::wstring& kept = block->strings.emplace(id, std::move(text)).first->second;
        const wchar_t* pointer = kept.c_str();
        std::memcpy(buffer, &pointer, sizeof pointer);
        return static_cast<int>(kept.size());
    }
    size_t copied = text.size() < size_t(capacity) ? text.size() : size_t(capacity) - 1;
    std::wmemcpy(buffer, text.c_str(), copied);
    buffer[copied] = L'\0';
    return static_cast<int>(copied);
}
