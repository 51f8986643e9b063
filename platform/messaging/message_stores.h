// The device's message stores. Internal to the platform layer.
//
// Each store is a folder below "\Windows\Messaging\" of the device root, listed in the order of the
// folder names (without regard to case). A store's folder holds "store.txt", UTF-8 lines of the
// form "DisplayName=...", "Transport=...", "GUID={...}" and "Address=..." (the account's own mail
// address, the sender of its messages; a line that is missing is a property the store does not
// have), and its drafts as a Maildir ("Drafts\cur", "Drafts\new", "Drafts\tmp"), so
// that mail programs can read the messages composed into it. A device without the messaging folder
// gets the stores that the registry's transports name: "ActiveSync", "SMS" and "MMS".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

constexpr const wchar_t* kMessagingFolder = L"\\Windows\\Messaging";

struct MessageStoreRecord {
    std::wstring folder; // the folder's name below the messaging folder
    std::optional<std::wstring> displayName;
    std::optional<std::wstring> transport;
    std::optional<GUID> guid;
    std::optional<std::wstring> address;
};

// Every store of the device; the first call on a device without the messaging folder makes the
// default stores.
std::vector<MessageStoreRecord> ListMessageStores();
std::optional<MessageStoreRecord> FindMessageStore(const std::wstring& folder);
// Writes a store's folder, its "store.txt" and its Drafts Maildir; false when the device refuses.
bool WriteMessageStore(const MessageStoreRecord& store);
// The device path of a store's Drafts Maildir.
std::wstring DraftsFolderOf(const std::wstring& folder);

// Whether the device's messaging system is out of service: MAPIInitialize fails while
// `initializeFails`, MAPILogonEx while `logonFails`. Both work until set.
struct MessagingOutage {
    bool initializeFails = false;
    bool logonFails = false;
};
MessagingOutage& CurrentMessagingOutage();

} // namespace platform
