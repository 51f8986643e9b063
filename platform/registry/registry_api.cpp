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
#include "platform/registry/registry_close.h"
#include "platform/registry/registry_document.h"
#include "platform/registry/registry_file.h"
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

struct Registry {
    std::mutex lock;
    RegistryTree tree;
    // The file's lines as last read or written; unused while the file is left alone.
    RegistryDocument document;
    // False while a file that exists could not be read or was refused: the registry then lives in
    // memory and the file stays as it is.
    bool fileInUse = false;
    RegistryFile file;
    // Changes the file could not take (a full card), applied again with the next change.
    std::vector<RegistryEdit> unwritten;
    // The unreadable lines last said: the same again is not said again.
    int unreadSaid = 0;
    size_t firstUnreadSaid = 0;
    // Why the file could not be used for now, as last said, until it is used again.
    std::string waitSaid;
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

// The registry lives in memory and leaves the file alone: on its defaults when the file could not
// be used at the first look, else as it was. Said once for each state of the file that cannot be
// used.
void KeepInMemory(Registry& state, bool firstLook, const std::string& why)
{
    std::fprintf(stderr,
                 "scrivelark: the registry file %s %s; the registry is kept in memory and the file is left as it is\n",
                 RegistryHostPath().c_str(), why.c_str());
    if (firstLook) {
        state.tree = RegistryTree{};
        AddDefaultKeys(state.tree);
    }
    state.document = RegistryDocument();
    state.unwritten.clear();
    state.fileInUse = false;
}

// The registry as the file's text gives it. Lines that cannot be read stay in the file as they are
// and are said once: how many, and where the first is.
void TakeText(Registry& state, const std::string& text)
{
    RegistryTree tree;
    size_t firstUnread = 0;
    int unread = ParseRegistryText(text, tree, &firstUnread);
    if (unread > 0 && (unread != state.unreadSaid || firstUnread != state.firstUnreadSaid))
        std::fprintf(stderr,
                     "scrivelark: the registry file %s has %d line%s that cannot be read, the first at line %zu; "
                     "%s kept as %s\n",
                     RegistryHostPath().c_str(), unread, unread == 1 ? "" : "s", firstUnread,
                     unread == 1 ? "it is" : "they are", unread == 1 ? "it is" : "they are");
    state.unreadSaid = unread;
    state.firstUnreadSaid = firstUnread;
    state.tree = std::move(tree);
    state.document = RegistryDocument(text);
    state.fileInUse = true;
}

// Says once why the file cannot be used for now (another program keeps its lock, no file handle
// is left) and what happens then.
void SayWait(Registry& state, const std::string& why, const char* then)
{
    if (why.empty() || why == state.waitSaid)
        return;
    state.waitSaid = why;
    std::fprintf(stderr, "scrivelark: the registry file %s %s; %s\n", RegistryHostPath().c_str(), why.c_str(), then);
}

// What a write of the file leaves in memory.
void TakeWrite(Registry& state, const RegistryFile::Result& written,
               const char* then = "the change is kept in memory and written at the next change or at the close")
{
    switch (written.outcome) {
    case RegistryFile::Outcome::Written:
    case RegistryFile::Outcome::Unchanged:
        state.unwritten.clear();
        state.waitSaid.clear();
        // An edit of the user's that the write carried in is read like any other.
        if (written.moved)
            TakeText(state, written.text);
        else
            state.document = RegistryDocument(written.text);
        break;
    case RegistryFile::Outcome::Unusable:
        KeepInMemory(state, false, written.why);
        break;
    default:
        // The registry in memory stays as set, as on the device; the change goes with the next.
        SayWait(state, written.why, then);
    }
}

// Carries a change of the tree into the file, as the file is when it is replaced, unless the file
// is left alone. The tree holds the change already.
void Save(Registry& state, RegistryEdit edit)
{
    if (!state.fileInUse)
        return;
    state.unwritten.push_back(std::move(edit));
    TakeWrite(state, state.file.Write(state.unwritten, state.document.Text()));
}

void ReadRegistryFile(Registry& state, bool firstLook)
{
    RegistryFile::Result read = state.file.Read();
    switch (read.outcome) {
    case RegistryFile::Outcome::Read: {
        // Changes the file could not take yet stay over what it holds now.
        RegistryDocument document(read.text);
        for (const RegistryEdit& edit : state.unwritten)
            edit(document);
        TakeText(state, state.unwritten.empty() ? read.text : document.Text());
        state.waitSaid.clear();
        return;
    }
    case RegistryFile::Outcome::Missing: {
        // A new device: its registry file is made with the keys the program reads. A file that
        // went while the program ran is made again from the registry in memory. A file the user
        // puts there meanwhile is read instead.
        if (firstLook) {
            state.tree = RegistryTree{};
            AddDefaultKeys(state.tree);
        }
        state.document = RegistryDocument();
        state.fileInUse = true;
        ::mkdir(DeviceRoot().c_str(), 0777);
        // Kept with the changes still to be written, which apply to it, until the file takes it.
        state.unwritten.insert(state.unwritten.begin(),
                               [text = FormatRegistryText(state.tree)](RegistryDocument& document) {
                                   if (document.Text().empty())
                                       document = RegistryDocument(text);
                               });
        TakeWrite(state, state.file.Write(state.unwritten, ""));
        return;
    }
    case RegistryFile::Outcome::Failed:
        // Read again at the next call; until then the registry stays as it is, on its defaults at
        // the first look, and its changes wait for the file.
        if (firstLook) {
            state.tree = RegistryTree{};
            AddDefaultKeys(state.tree);
            state.document = RegistryDocument();
            state.fileInUse = true;
        }
        SayWait(state, read.why, "it is read again at the next call");
        return;
    default:
        KeepInMemory(state, firstLook, read.why);
    }
}

// Loads the registry of the current device root when another root was loaded before, and reads
// the file again when it changed on disk since it was read or written, so that a user's edit (a
// peer added to the neighbourhood) is seen at the next call and kept by the next change. An edit
// that went into the file the last write replaced is carried into the file.
void EnsureLoaded(Registry& state)
{
    if (state.loadedFrom != DeviceRoot()) {
        ++state.loadCount;
        state.loadedFrom = DeviceRoot();
        state.unreadSaid = 0;
        state.firstUnreadSaid = 0;
        state.waitSaid.clear();
        state.unwritten.clear();
        state.file.Use(kRegistryFile, RegistryHostPath());
        ReadRegistryFile(state, true);
        return;
    }
    if (state.fileInUse && state.file.LateWriteWaiting())
        TakeWrite(state, state.file.Write(state.unwritten, state.document.Text()));
    else if (state.file.Changed())
        ReadRegistryFile(state, false);
}

} // namespace

void WriteRegistryAtClose()
{
    auto& state = State();
    std::lock_guard guard(state.lock);
    if (state.loadedFrom.empty() || state.loadedFrom != DeviceRoot() || !state.fileInUse)
        return;
    if (!state.unwritten.empty() || state.file.LateWriteWaiting()) {
        state.waitSaid.clear();
        TakeWrite(state, state.file.Write(state.unwritten, state.document.Text()),
                  "the program ends without its last change in the file");
    }
}

namespace {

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
        Save(state, [key = RegistryKeyPath{where.root, where.path}](RegistryDocument& document) { document.AddKey(key); });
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
    node->values[valueName] = value;
    platform::Save(state, [key = platform::RegistryKeyPath{where.root, where.path}, valueName,
                           value](platform::RegistryDocument& document) { document.SetValue(key, valueName, value); });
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
    platform::Save(state, [key = platform::RegistryKeyPath{where.root, where.path}, valueName](
                              platform::RegistryDocument& document) { document.DeleteValue(key, valueName); });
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
    platform::Save(state, [key = platform::RegistryKeyPath{where.root, where.path}](
                              platform::RegistryDocument& document) { document.DeleteKey(key); });
    return ERROR_SUCCESS;
}
