// Reading the messaging's drafts back the way other programs do: Python's mailbox and email modules
// parse the Maildir, and munpack unpacks an attachment.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace test_support {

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
