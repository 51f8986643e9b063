// The registry calls over the tree of registry_store, loaded from and saved to the device root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/handles/handle_table.h"
#include "platform/registry/registry_document.h"
#include "platform/registry/registry_store.h"
#include "platform/win32_registry.h"

namespace platform {
namespace {

struct OpenKey {
    HKEY root = nullptr;
    std::vector<std::wstring> path;
};

// An open key in the layer's handle table: where it is, and which loaded registry it belongs to.
struct OpenKeyHandle : HandleObject {
    OpenKey key;
    unsigned loadCount = 0;
};

// What the registry file was when it was last read or written: a file that differs is read again.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
            changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct Registry {
    std::mutex lock;
    RegistryTree tree;
    // The file's lines, which every change is written into; unused while the file is left alone.
    RegistryDocument document;
    // False while a file that exists could not be read or was refused: the registry then lives in
    // memory and the file stays as it is.
    bool fileInUse = false;
    FileStamp stamp;
    std::string loadedFrom; // the device root the tree belongs to
    unsigned loadCount = 0; // keys opened before another device root was loaded name nothing
};

Registry& State()
{
    static Registry registry;
    return registry;
}

// The keys the program reads, for a device whose registry file does not exist yet.
void AddDefaultKeys(RegistryTree& tree)
{
    RegistryKey& services =
        tree.localMachine.subKeys[L"SOFTWARE"].subKeys[L"Microsoft"].subKeys[L"Inbox"].subKeys[L"Svc"];
    const wchar_t* transports[][2] = {
        {L"SMS", L"Text messages"},
        {L"MMS", L"Picture messages"},
        {L"ActiveSync", L"E-mail"},
    };
    for (auto& transport : transports)
        services.subKeys[transport[0]].values[L"Name"] = StringValue(transport[1]);
    // The desktop's mail composer; the shell maps the program name to the host's xdg-email.
    tree.classesRoot.subKeys[L"mailto"].subKeys[L"Shell"].subKeys[L"Open"].subKeys[L"Command"].values[L""] =
        StringValue(L"\"xdg-email.exe\" %1");
}

std::string RegistryHostPath() { return HostPathFromDevicePath(kRegistryFile); }

FileStamp StampOf(const std::string& path)
{
    FileStamp stamp;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

// Writes the document over the file; the registry in memory stays as set when the file cannot be
// written, as on the device.
void WriteDocument(Registry& state)
{
    std::string path = RegistryHostPath();
    ::mkdir(path.substr(0, path.rfind('/')).c_str(), 0777);
    if (WriteRegistryFile(state.document.Text(), kRegistryFile))
        state.stamp = StampOf(path);
}

// Carries a change of the tree into the file's lines and writes them, unless the file is left alone.
template <typename Edit>
void Save(Registry& state, Edit edit)
{
    if (!state.fileInUse)
        return;
    std::string before = state.document.Text();
    edit(state.document);
    if (state.document.Text() != before || !state.stamp.exists)
        WriteDocument(state);
}

// The registry lives in memory and leaves the file alone: on its defaults when the file could not
// be used at the first look, else as it was. Said once for each state of the file that cannot be
// used.
void KeepInMemory(Registry& state, bool firstLook, const std::string& path, const std::string& why)
{
    std::fprintf(stderr,
                 "scrivelark: the registry file %s %s; the registry is kept in memory and the file is left as it is\n",
                 path.c_str(), why.c_str());
    if (firstLook) {
        state.tree = RegistryTree{};
        AddDefaultKeys(state.tree);
    }
    state.document = RegistryDocument();
    state.fileInUse = false;
}

void ReadRegistryFile(Registry& state, bool firstLook)
{
    const std::string path = RegistryHostPath();
    state.stamp = StampOf(path);
    std::string text;
    if (!state.stamp.exists) {
        // A new device: its registry file is made with the keys the program reads. A file that
        // went while the program ran is made again from the registry in memory.
        if (firstLook) {
            state.tree = RegistryTree{};
            AddDefaultKeys(state.tree);
        }
        state.document = RegistryDocument(FormatRegistryText(state.tree));
        state.fileInUse = true;
        ::mkdir(DeviceRoot().c_str(), 0777);
        WriteDocument(state);
        return;
    }
    if (!ReadRegularFile(path, text)) {
        KeepInMemory(state, firstLook, path, std::string("cannot be read (") + std::strerror(errno) + ")");
        return;
    }
    RegistryTree tree;
    if (ParseRegistryText(text, tree) == kRegistryTooDeep) {
        KeepInMemory(state, firstLook, path,
                     "nests keys deeper than " + std::to_string(kDeepestRegistryKey) + " levels");
        return;
    }
    state.tree = std::move(tree);
    state.document = RegistryDocument(text);
    state.fileInUse = true;
}

// Loads the registry of the current device root when another root was loaded before, and reads
// the file again when it changed on disk since it was read or written, so that a user's edit (a
// peer added to the neighbourhood) is seen at the next call and kept by the next change.
void EnsureLoaded(Registry& state)
{
    if (state.loadedFrom != DeviceRoot()) {
        ++state.loadCount;
        state.loadedFrom = DeviceRoot();
        ReadRegistryFile(state, true);
        return;
    }
    if (!(StampOf(RegistryHostPath()) == state.stamp))
        ReadRegistryFile(state, false);
}

// The key a handle or a root names; null when unknown.
RegistryKey* Resolve(Registry& state, HKEY key, OpenKey* described = nullptr)
{
    OpenKey where;
    if (RegistryKey* root = state.tree.Root(key)) {
        where.root = key;
        if (described)
            *described = where;
        return root;
    }
    auto open = FindHandleOf<OpenKeyHandle>(HandleValue(key), HandleKind::RegistryKey);
    if (!open || open->loadCount != state.loadCount)
        return nullptr;
    RegistryKey* node = state.tree.Root(open->key.root);
    for (const std::wstring& part : open->key.path) {
        auto sub = node->subKeys.find(part);
        if (sub == node->subKeys.end())
            return nullptr;
        node = &sub->second;
    }
    if (described)
        *described = open->key;
    return node;
}

HKEY NewHandle(Registry& state, OpenKey key)
{
    auto open = std::make_shared<OpenKeyHandle>();
    open->key = std::move(key);
    open->loadCount = state.loadCount;
    return reinterpret_cast<HKEY>(AddHandle(HandleKind::RegistryKey, std::move(open)));
}

} // namespace

} // namespace platform

using platform::State;

namespace platform {
namespace {

// Walks from `root` down `subKey`, making the missing keys when `create` is set.
LONG OpenOrCreateKey(HKEY root, LPCWSTR subKey, bool create, PHKEY result, LPDWORD disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    auto& state = State();
    std::lock_guard guard(state.lock);
    EnsureLoaded(state);
    OpenKey where;
    RegistryKey* node = Resolve(state, root, &where);
    if (!node)
        return ERROR_INVALID_HANDLE;
    const std::vector<std::wstring> parts = SplitKeyPath(subKey ? subKey : L"");
    if (create) {
        // A key the file could not hold is not made: the next start would refuse the whole file.
        if (where.path.size() + parts.size() > kDeepestRegistryKey)
            return ERROR_INVALID_PARAMETER;
        for (const std::wstring& part : parts) {
            if (part.size() > 255)
                return ERROR_INVALID_PARAMETER;
        }
    }
    bool created = false;
    for (const std::wstring& part : parts) {
        auto sub = node->subKeys.find(part);
        if (sub == node->subKeys.end()) {
            if (!create)
                return ERROR_FILE_NOT_FOUND;
            sub = node->subKeys.emplace(part, RegistryKey{}).first;
            created = true;
        }
        node = &sub->second;
        where.path.push_back(sub->first);
    }
    if (created)
        Save(state, [&](RegistryDocument& document) { document.AddKey({where.root, where.path}); });
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(state, where);
    return *result ? ERROR_SUCCESS : ERROR_OUTOFMEMORY;
}

} // namespace
} // namespace platform

LONG RegOpenKeyExW(HKEY root, LPCWSTR subKey, DWORD, REGSAM, PHKEY result)
{
    return platform::OpenOrCreateKey(root, subKey, false, result, nullptr);
}

LONG RegCreateKeyExW(HKEY root, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     LPDWORD disposition)
{
    return platform::OpenOrCreateKey(root, subKey, true, result, disposition);
}

LONG RegCloseKey(HKEY key)
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (state.tree.Root(key))
        return ERROR_SUCCESS;
    return platform::RemoveHandle(platform::HandleValue(key), platform::HandleKind::RegistryKey) ? ERROR_SUCCESS
                                                                                                 : ERROR_INVALID_HANDLE;
}

namespace platform {
namespace {

// Finds entry `index` of a key's sub-keys or values and gives its name; `fill` answers the rest
// of the call from the entry (its result is the call's).
template <typename Entries, typename Fill>
LONG EnumEntry(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, Entries RegistryKey::*entries, Fill fill)
{
    if (!name || !nameLength)
        return ERROR_INVALID_PARAMETER;
    auto& state = State();
    std::lock_guard guard(state.lock);
    EnsureLoaded(state);
    RegistryKey* node = Resolve(state, key);
    if (!node)
        return ERROR_INVALID_HANDLE;
    auto& all = node->*entries;
    if (index >= all.size())
        return ERROR_NO_MORE_ITEMS;
    auto entry = all.begin();
    std::advance(entry, index);
    const std::wstring& found = entry->first;
    if (found.size() + 1 > *nameLength)
        return ERROR_MORE_DATA;
    LONG result = fill(entry->second);
    if (result != ERROR_SUCCESS)
        return result;
    std::wmemcpy(name, found.c_str(), found.size() + 1);
    *nameLength = static_cast<DWORD>(found.size());
    return ERROR_SUCCESS;
}

} // namespace
} // namespace platform

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPWSTR keyClass,
                   LPDWORD classLength, LPFILETIME lastWrite)
{
    return platform::EnumEntry(key, index, name, nameLength, &platform::RegistryKey::subKeys,
                               [&](const platform::RegistryKey&) {
                                   if (keyClass && classLength && *classLength > 0)
                                       keyClass[0] = L'\0';
                                   if (classLength)
                                       *classLength = 0;
                                   if (lastWrite)
                                       *lastWrite = FILETIME{};
                                   return static_cast<LONG>(ERROR_SUCCESS);
                               });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD size)
{
    return platform::EnumEntry(key, index, name, nameLength, &platform::RegistryKey::values,
                               [&](const platform::RegistryValue& value) {
                                   DWORD needed = static_cast<DWORD>(value.data.size());
                                   if (size && data && *size < needed) {
                                       *size = needed;
                                       return static_cast<LONG>(ERROR_MORE_DATA);
                                   }
                                   if (type)
                                       *type = value.type;
                                   if (size) {
                                       if (data && needed)
                                           std::memcpy(data, value.data.data(), needed);
                                       *size = needed;
                                   }
                                   return static_cast<LONG>(ERROR_SUCCESS);
                               });
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size)
{
    if (reserved || (data && !size))
        return ERROR_INVALID_PARAMETER;
    auto& state = State();
    std::lock_guard guard(state.lock);
    platform::EnsureLoaded(state);
    platform::RegistryKey* node = platform::Resolve(state, key);
    if (!node)
        return ERROR_INVALID_HANDLE;
    auto found = node->values.find(name ? name : L"");
    if (found == node->values.end())
        return ERROR_FILE_NOT_FOUND;
    const platform::RegistryValue& value = found->second;
    if (type)
        *type = value.type;
    auto needed = static_cast<DWORD>(value.data.size());
    if (data) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value.data.data(), needed);
    }
    if (size)
        *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    auto& state = State();
    std::lock_guard guard(state.lock);
    platform::EnsureLoaded(state);
    platform::OpenKey where;
    platform::RegistryKey* node = platform::Resolve(state, key, &where);
    if (!node)
        return ERROR_INVALID_HANDLE;
    platform::RegistryValue value;
    value.type = type;
    value.data.assign(data, data + size);
    const std::wstring valueName = name ? name : L"";
    platform::Save(state, [&](platform::RegistryDocument& document) {
        document.SetValue({where.root, where.path}, valueName, value);
    });
    node->values[valueName] = std::move(value);
    return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    platform::EnsureLoaded(state);
    platform::OpenKey where;
    platform::RegistryKey* node = platform::Resolve(state, key, &where);
    if (!node)
        return ERROR_INVALID_HANDLE;
    const std::wstring valueName = name ? name : L"";
    if (!node->values.erase(valueName))
        return ERROR_FILE_NOT_FOUND;
    platform::Save(state, [&](platform::RegistryDocument& document) {
        document.DeleteValue({where.root, where.path}, valueName);
    });
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    std::vector<std::wstring> parts = platform::SplitKeyPath(subKey ? subKey : L"");
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    auto& state = State();
    std::lock_guard guard(state.lock);
    platform::EnsureLoaded(state);
    platform::OpenKey where;
    platform::RegistryKey* node = platform::Resolve(state, key, &where);
    if (!node)
        return ERROR_INVALID_HANDLE;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        auto sub = node->subKeys.find(parts[i]);
        if (sub == node->subKeys.end())
            return ERROR_FILE_NOT_FOUND;
        node = &sub->second;
        where.path.push_back(sub->first);
    }
    auto gone = node->subKeys.find(parts.back());
    if (gone == node->subKeys.end())
        return ERROR_FILE_NOT_FOUND;
    where.path.push_back(gone->first);
    node->subKeys.erase(gone);
    platform::Save(state, [&](platform::RegistryDocument& document) {
        document.DeleteKey({where.root, where.path});
    });
    return ERROR_SUCCESS;
}
