// The module's resources: the block in use, its entries, and what the loaders keep per block.
// Internal to the platform layer; the public calls are in platform/win32_resource.h.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/resources/resource_block.h"
#include "platform/win32_resource.h"

namespace platform {

struct ResourceModuleBlock {
    std::vector<BYTE> copy; // the bytes of an installed block; the program's own are used in place
    const BYTE* data = nullptr;
    size_t size = 0;
    std::vector<ResourceEntry> entries;

    // Handles and texts made from this block, made once each.
    std::mutex lock;
    std::map<size_t, std::uintptr_t> resourceHandles; // HRSRC by entry
    std::map<size_t, std::uintptr_t> dataHandles;     // HGLOBAL by entry
    std::map<size_t, std::uintptr_t> acceleratorHandles;
    std::map<UINT, std::wstring> strings; // for LoadStringW's read-only pointers
};

// The block in use. When it is replaced its handles are withdrawn, and it goes when the last
// caller holding it lets go.
std::shared_ptr<ResourceModuleBlock> CurrentResources();

// A resource's bytes inside a block.
struct ResourceData {
    const BYTE* data = nullptr;
    size_t size = 0;
    size_t entry = 0;
};

// Looks a resource up without making a handle. With a language, only that language matches;
// without, neutral is preferred, then US English, then the first. On failure returns false and
// sets the platform's last error.
bool FindResourceData(const ResourceModuleBlock& block, LPCWSTR type, LPCWSTR name, std::optional<WORD> language,
                      ResourceData& found);
// The same for the block in use, which `block` receives so that the data stays alive.
bool FindModuleResource(LPCWSTR type, LPCWSTR name, ResourceData& found, std::shared_ptr<ResourceModuleBlock>& block);

} // namespace platform
