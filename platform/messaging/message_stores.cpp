/*
 * Keeps message stores as folders below the messaging folder, each described by a store.txt of
 * "key=value" lines. Listing reads every such folder afresh, after creating a default set if the
 * messaging folder is not there, and finding reads a single folder by name. Writing makes the
 * Drafts Maildir folders first and then the description, in the form the reader expects. No record
 * is cached between calls; the only state held in memory is the outage setting, which callers
 * share by reference.
 */
#include "platform/messaging/message_stores.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"
#include "platform/win32_com.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

MessagingOutage g_outage;

fs::path HostFolderOf(const std::wstring& folder)
{
    return fs::path(HostPathFromDevicePath(std::wstring(kMessagingFolder) + L"\\" + folder));
}

GUID NewGuid()
{
    std::random_device source;
    GUID guid{};
    guid.Data1 = source();
    guid.Data2 = static_cast<WORD>(source());
    // The mask clears the top four bits and the OR sets them to 4: 0xABCD becomes 0x4BCD.
    guid.Data3 = static_cast<WORD>((source() & 0x0FFF) | 0x4000); // a random GUID, version 4
    for (BYTE& b : guid.Data4)
        b = static_cast<BYTE>(source());
    // The top two bits become 10, the standard variant, so this byte lies between 0x80 and 0xBF.
    guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80);
    return guid;
}

std::wstring GuidText(const GUID& guid)
{
    // 38 characters with braces and hyphens, and the closing zero.
    wchar_t text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// A line's text is taken whole: a NUL inside it would end the text early for the parser.
std::optional<GUID> GuidFromText(const std::wstring& text)
{
    GUID guid;
    if (text.find(L'\0') != std::wstring::npos || FAILED(CLSIDFromString(text.c_str(), &guid)))
        return std::nullopt;
    return guid;
}

// Nothing when store.txt cannot be read, so such a folder is no store. Unknown keys and lines
// without '=' are passed over, a repeated key takes its last value, and a GUID that does not parse
// leaves the field unset.
std::optional<MessageStoreRecord> ReadStore(const fs::path& folder)
{
    std::string bytes;
    if (!ReadRegularFile((folder / "store.txt").string(), bytes))
        return std::nullopt;
    std::istringstream file(bytes);
    MessageStoreRecord store;
    store.folder = WideFromHostName(folder.filename().string());
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only the first '=' divides the line, so "DisplayName=a=b" gives the value "a=b".
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::wstring value = WideFromNarrow(line.substr(equals + 1));
        if (key == "DisplayName")
            store.displayName = value;
        else if (key == "Transport")
            store.transport = value;
        else if (key == "GUID")
            store.guid = GuidFromText(value);
        else if (key == "Address")
            store.address = value;
    }
    return store;
}

// WriteMessageStore also creates the messaging folder on the way, so the next listing finds it and
// these GUIDs stay the same.
void MakeDefaultStores()
{
    for (const wchar_t* name : {L"ActiveSync", L"SMS", L"MMS"}) {
        MessageStoreRecord store;
        store.folder = name;
        store.displayName = name;
        store.transport = name;
        store.guid = NewGuid();
        WriteMessageStore(store);
    }
}

} // namespace

std::vector<MessageStoreRecord> ListMessageStores()
{
    fs::path root(HostPathFromDevicePath(kMessagingFolder));
    std::error_code failure;
    if (!fs::is_directory(root, failure))
        MakeDefaultStores();
    std::vector<MessageStoreRecord> stores;
    // If the folder cannot be opened, the error code form yields an empty range and the list is
    // empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(root, failure)) {
        if (entry.is_directory(failure)) {
            if (std::optional<MessageStoreRecord> store = ReadStore(entry.path()))
                stores.push_back(std::move(*store));
        }
    }
    // A directory is read in no fixed order; sorting by lowered folder name gives the table's rows
    // a steady one.
    std::sort(stores.begin(), stores.end(), [](const MessageStoreRecord& a, const MessageStoreRecord& b) {
        return LowerCaseText(a.folder) < LowerCaseText(b.folder);
    });
    return stores;
}

std::optional<MessageStoreRecord> FindMessageStore(const std::wstring& folder)
{
    // The name can come out of a caller's entry id, so it must denote one folder directly below
    // the messaging folder: no separators, and neither of the two dot names.
    if (folder.empty() || folder.find_first_of(L"\\/") != std::wstring::npos || folder == L"." || folder == L"..")
        return std::nullopt;
    return ReadStore(HostFolderOf(folder));
}

bool WriteMessageStore(const MessageStoreRecord& store)
{
    if (store.folder.empty() || store.folder.find_first_of(L"\\/") != std::wstring::npos)
        return false;
    fs::path folder = HostFolderOf(store.folder);
    std::error_code failure;
    for (const char* sub : {"cur", "new", "tmp"})
        fs::create_directories(folder / "Drafts" / sub, failure);
    if (failure)
        return false;
    // An absent field writes no line and is absent again when read, while an empty one writes
    // "Address=" and reads back as empty text.
    std::ostringstream text;
    if (store.displayName)
        text << "DisplayName=" << NarrowFromWide(*store.displayName) << "\n";
    if (store.transport)
        text << "Transport=" << NarrowFromWide(*store.transport) << "\n";
    if (store.guid)
        text << "GUID=" << NarrowFromWide(GuidText(*store.guid)) << "\n";
    if (store.address)
        text << "Address=" << NarrowFromWide(*store.address) << "\n";
    std::ofstream file(folder / "store.txt", std::ios::binary | std::ios::trunc);
    file << text.str();
    // Flushing before the test brings out errors of writes still held in the buffer.
    return static_cast<bool>(file.flush());
}

std::wstring DraftsFolderOf(const std::wstring& folder)
{
    return std::wstring(kMessagingFolder) + L"\\" + folder + L"\\Drafts";
}

// Gives the one shared object itself: a change made through the reference affects the next
// MAPIInitialize or MAPILogonEx.
MessagingOutage& CurrentMessagingOutage() { return g_outage; }

} // namespace platform
