#include "platform/messaging/message_stores.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"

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
    guid.Data3 = static_cast<WORD>((source() & 0x0FFF) | 0x4000); // a random GUID, version 4
    for (BYTE& b : guid.Data4)
        b = static_cast<BYTE>(source());
    guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80);
    return guid;
}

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
            store.guid = ParseGuidText(value);
        else if (key == "Address")
            store.address = value;
    }
    return store;
}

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
    for (const fs::directory_entry& entry : fs::directory_iterator(root, failure)) {
        if (entry.is_directory(failure)) {
            if (std::optional<MessageStoreRecord> store = ReadStore(entry.path()))
                stores.push_back(std::move(*store));
        }
    }
    std::sort(stores.begin(), stores.end(), [](const MessageStoreRecord& a, const MessageStoreRecord& b) {
        return LowerCaseText(a.folder) < LowerCaseText(b.folder);
    });
    return stores;
}

std::optional<MessageStoreRecord> FindMessageStore(const std::wstring& folder)
{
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
    return static_cast<bool>(file.flush());
}

std::wstring DraftsFolderOf(const std::wstring& folder)
{
    return std::wstring(kMessagingFolder) + L"\\" + folder + L"\\Drafts";
}

std::wstring GuidText(const GUID& g)
{
    wchar_t text[40];
    std::swprintf(text, 40, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

std::optional<GUID> ParseGuidText(const std::wstring& text)
{
    // Exactly the 38 characters of the registry form.
    static const wchar_t kShape[] = L"{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != 38)
        return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < 38; ++i) {
        if (kShape[i] == L'X') {
            if (!std::iswxdigit(static_cast<wint_t>(text[i])))
                return std::nullopt;
            digits += static_cast<char>(text[i]);
        } else if (text[i] != kShape[i]) {
            return std::nullopt;
        }
    }
    auto field = [&](std::size_t at, std::size_t count) {
        return static_cast<std::uint32_t>(std::stoul(digits.substr(at, count), nullptr, 16));
    };
    GUID guid{};
    guid.Data1 = field(0, 8);
    guid.Data2 = static_cast<WORD>(field(8, 4));
    guid.Data3 = static_cast<WORD>(field(12, 4));
    for (std::size_t i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<BYTE>(field(16 + i * 2, 2));
    return guid;
}

MessagingOutage& CurrentMessagingOutage() { return g_outage; }

} // namespace platform
