// Mail tests: stores of the device, the texts of a dialog's combo box, and the drafts read back the
// way other programs read them: Python's mailbox and email modules parse the Maildir, and munpack
// unpacks an attachment.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace test_support {

// Writes a message store of the device: its folder, display name, transport, a fixed GUID and
// the account's own address (none: the store has no address).
void AddMessageStore(const std::wstring& folder, const std::wstring& name, const std::wstring& transport,
                     const std::optional<std::wstring>& address = std::nullopt);

// The texts of the items of a combo box of a dialog, in the box's order.
std::vector<std::wstring> ComboItems(HWND dialog, int control);

// Chooses the item of exactly this text in a drop-down list of the active dialog, as a tap would.
void ChooseInDialog(int control, const wchar_t* item);

// Runs a host program with an argument vector, its output into a file; its exit status, or -1.
int RunAndWait(const std::vector<std::string>& argv, const std::string& outputFile = "/dev/null");

// One message as Python sees it: "From", "From.name", "From.addr", "To", "To.addrs", "Subject",
// "body", "attachments" (their count), "attachment.N.type", "attachment.N.filename", "flags",
// "subdir", "defects", ... (see tests/support/read_drafts.py). Attachments are unpacked to
// attachmentFolder as "M.N" when it is given.
using DraftView = std::map<std::string, std::string>;
std::vector<DraftView> ReadDrafts(const std::string& maildirHost, const std::string& attachmentFolder = "");

// The host paths of the messages in the Maildir's cur and new folders.
std::vector<std::string> DraftFiles(const std::string& maildirHost);

// munpack's copy of the message's attachments into an empty folder; the files it wrote.
std::vector<std::string> Munpack(const std::string& messageFile, const std::string& folder);

std::string ReadHostFile(const std::string& path);

} // namespace test_support
