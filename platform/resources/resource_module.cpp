// The module's resource block and the platform's calls that find and load resources in it.
#include "platform/resources/resource_module.h"

#include "platform/handles/handle_table.h"
#include "platform/program_module.h"
#include "platform/win32_file.h"

namespace platform {
namespace {

constexpr WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// A null block means that none has been built since the start or the last reset. This lock guards
// the pointer alone; the handle maps inside a block have a lock of their own.
struct ModuleState {
    std::mutex lock;
    std::shared_ptr<ResourceModuleBlock> current;
};

ModuleState& State()
{
    static ModuleState state;
    return state;
}

// Gives a block even when the program has no resources or they cannot be read, so callers need no
// null check; its empty entry list then makes every search fail. The program's bytes are used in
// place and must outlive the block.
std::shared_ptr<ResourceModuleBlock> ProgramBlock()
{
    auto block = std::make_shared<ResourceModuleBlock>();
    ResourceBlock own = InstalledProgramModule().resources;
    std::string problem;
    // The build compiled this block; should it not read, the module simply has no resources.
    if (own.data && ParseResourceBlock(own.data, own.size, block->entries, problem)) {
        block->data = own.data;
        block->size = own.size;
    }
    return block;
}

// Withdraws the handles made from a block that is being replaced; the block goes with its last user.
void Retire(const std::shared_ptr<ResourceModuleBlock>& block)
{
    if (!block)
        return;
    // Replace already holds the state's lock here, so the order is state first, then block. Code
    // that holds a block's lock must not call CurrentResources, or two threads could wait for each
    // other.
    std::lock_guard guard(block->lock);
    // Each handle's object holds a reference to the block, so the block could not go while these
    // handles stay in the table.
    for (const auto& [entry, handle] : block->resourceHandles)
        RemoveHandle(handle, HandleKind::Resource);
    for (const auto& [entry, handle] : block->dataHandles)
        RemoveHandle(handle, HandleKind::Resource);
    for (const auto& [entry, handle] : block->acceleratorHandles)
        RemoveHandle(handle, HandleKind::Accelerators);
    block->resourceHandles.clear();
    block->dataHandles.clear();
    block->acceleratorHandles.clear();
}

void Replace(std::shared_ptr<ResourceModuleBlock> block)
{
    ModuleState& state = State();
    std::lock_guard guard(state.lock);
    // The old block is retired while the state still refers to it, which keeps its mutex alive
    // until the guard in Retire has let go.
    Retire(state.current);
    state.current = std::move(block);
}

// HRSRC: one resource of a block.
struct FoundResourceObject : HandleObject {
    std::shared_ptr<ResourceModuleBlock> block;
    size_t entry = 0;
};

// HGLOBAL: the loaded data of one resource.
struct LoadedResourceObject : HandleObject {
    // Keeps the bytes behind the data pointer alive for as long as this object exists.
    std::shared_ptr<ResourceModuleBlock> block;
    const BYTE* data = nullptr;
    size_t size = 0;
};

// The handle is kept by entry index, so repeated searches that end at the same entry give the same
// handle, whether or not they named a language.
HRSRC FindAndMakeHandle(LPCWSTR type, LPCWSTR name, std::optional<WORD> language)
{
    ResourceData found;
    std::shared_ptr<ResourceModuleBlock> block = CurrentResources();
    if (!FindResourceData(*block, type, name, language, found))
        return nullptr;
    // Covers both the lookup and the insertion; otherwise two threads could each make a handle and
    // one would drop out of the map that Retire works from.
    std::lock_guard guard(block->lock);
    auto known = block->resourceHandles.find(found.entry);
    if (known != block->resourceHandles.end())
        return reinterpret_cast<HRSRC>(known->second);
    auto object = std::make_shared<FoundResourceObject>();
    object->block = block;
    object->entry = found.entry;
    std::uintptr_t handle = AddHandle(HandleKind::Resource, object);
    if (handle == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->resourceHandles[found.entry] = handle;
    return reinterpret_cast<HRSRC>(handle);
}

std::shared_ptr<FoundResourceObject> FoundFromHandle(HRSRC resource)
{
    auto object = FindHandleOf<FoundResourceObject>(HandleValue(resource), HandleKind::Resource);
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace

std::shared_ptr<ResourceModuleBlock> CurrentResources()
{
    ModuleState& state = State();
    std::lock_guard guard(state.lock);
    // Built on first use under the lock, so that callers arriving together share one block.
    if (!state.current)
        state.current = ProgramBlock();
    return state.current;
}

bool FindResourceData(const ResourceModuleBlock& block, LPCWSTR type, LPCWSTR name, std::optional<WORD> language,
                      ResourceData& found)
{
    ResourceId typeId, nameId;
    if (!ResourceId::FromArgument(type, typeId) || !ResourceId::FromArgument(name, nameId)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // These two tell how far the search got and so choose the error. Without a language any entry
    // of the right type and name is accepted, so the language error arises only when one was asked
    // for.
    bool typeSeen = false, nameSeen = false;
    const ResourceEntry* best = nullptr;
    size_t bestIndex = 0;
    int bestRank = 0;
    for (size_t i = 0; i < block.entries.size(); ++i) {
        const ResourceEntry& entry = block.entries[i];
        if (!entry.type.Matches(typeId))
            continue;
        typeSeen = true;
        if (!entry.name.Matches(nameId))
            continue;
        nameSeen = true;
        int rank;
        // A given language must match in full: 0x0409 does not accept 0x0809, and rank 0 can never
        // become the best. Without one, entries in 0x0407, 0x0409 and 0x0000 rank 1, 2 and 3, so
        // the last is taken.
        if (language)
            rank = entry.language == *language ? 3 : 0;
        else
            rank = PRIMARYLANGID(entry.language) == LANG_NEUTRAL ? 3 : entry.language == kUsEnglish ? 2 : 1;
        // Strictly greater, so the first of equally ranked entries stays.
        if (rank > bestRank) {
            best = &entry;
            bestIndex = i;
            bestRank = rank;
        }
    }
    if (!best) {
        SetLastError(!typeSeen       ? ERROR_RESOURCE_TYPE_NOT_FOUND
                         : !nameSeen ? ERROR_RESOURCE_NAME_NOT_FOUND
                                     : ERROR_RESOURCE_LANG_NOT_FOUND);
        return false;
    }
    // Points into the block without a copy; the caller must hold the block for as long as it uses
    // the data.
    found.data = block.data + best->offset;
    found.size = best->size;
    found.entry = bestIndex;
    return true;
}

bool FindModuleResource(LPCWSTR type, LPCWSTR name, ResourceData& found, std::shared_ptr<ResourceModuleBlock>& block)
{
    // The caller gets the very block that was searched, since the entry index means nothing in
    // another one.
    block = CurrentResources();
    return FindResourceData(*block, type, name, std::nullopt, found);
}

// Parses everything before Replace, so a block that cannot be read leaves the current one and its
// handles untouched. Size 0 installs an empty block, which hides the program's own resources until
// ResetResources.
bool InstallResources(const void* bytes, size_t size, std::string* problem)
{
    auto block = std::make_shared<ResourceModuleBlock>();
    std::string why;
    if (bytes == nullptr && size != 0)
        why = "no data";
    else if (size > 0)
        ParseResourceBlock(bytes, size, block->entries, why);
    if (!why.empty()) {
        if (problem)
            *problem = why;
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    const auto* first = static_cast<const BYTE*>(bytes);
    // The entries hold offsets and not pointers, so what was parsed from the caller's bytes is
    // equally true of the copy.
    block->copy.assign(first, first + size);
    block->data = block->copy.data();
    block->size = size;
    Replace(std::move(block));
    return true;
}

// With no block set, the next CurrentResources builds one from the program module installed by
// then.
void ResetResources() { Replace(nullptr); }

} // namespace platform

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type)
{
    // The two public calls take type and name in opposite orders; the helper wants the type first.
    return platform::FindAndMakeHandle(type, name, std::nullopt);
}

HRSRC FindResourceExW(HMODULE, LPCWSTR type, LPCWSTR name, WORD language)
{
    // Language 0 asks for the usual preference and not for neutral entries alone.
    if (language == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))
        return platform::FindAndMakeHandle(type, name, std::nullopt);
    return platform::FindAndMakeHandle(type, name, language);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    auto found = platform::FoundFromHandle(resource);
    if (!found)
        return nullptr;
    // The block comes from the handle and not from CurrentResources, because the entry index
    // belongs to the block it was found in.
    platform::ResourceModuleBlock& block = *found->block;
    std::lock_guard guard(block.lock);
    auto known = block.dataHandles.find(found->entry);
    if (known != block.dataHandles.end())
        return reinterpret_cast<HGLOBAL>(known->second);
    const platform::ResourceEntry& entry = block.entries[found->entry];
    auto object = std::make_shared<platform::LoadedResourceObject>();
    object->block = found->block;
    object->data = block.data + entry.offset;
    object->size = entry.size;
    std::uintptr_t handle = platform::AddHandle(platform::HandleKind::Resource, object);
    if (handle == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block.dataHandles[found->entry] = handle;
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID LockResource(HGLOBAL data)
{
    auto loaded = platform::FindHandleOf<platform::LoadedResourceObject>(platform::HandleValue(data),
                                                                         platform::HandleKind::Resource);
    if (!loaded) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Nothing is locked or copied: the pointer leads into the block itself and must not be used
    // once that block is gone.
    return const_cast<BYTE*>(loaded->data);
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    auto found = platform::FoundFromHandle(resource);
    if (!found)
        return 0;
    // An empty resource also gives 0; only the last error set for a bad handle tells the two
    // apart. The entries do not change once a block is in use, so they are read without its lock.
    return found->block->entries[found->entry].size;
}
