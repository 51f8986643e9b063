// A new message as MIME text (GMime) and its place in a Maildir. Internal to the platform layer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DraftAttachment {
    std::string fileName; // UTF-8, as the message names it
    std::string mimeType; // "image/jpeg"
    std::string content;  // the file's bytes
};

// Texts are UTF-8. The address texts are lists of addresses, ';' or ',' between them.
struct DraftFields {
    std::string fromName;
    std::string fromAddress; // empty: the message has no sender
    std::string to;
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string body;
    std::vector<DraftAttachment> attachments;
};

// The plain addresses of an address text, or nothing when a part of it is not an address.
std::optional<std::vector<std::string>> ParseAddressList(const std::string& text);

// The MIME type the message gives a file, from its extension.
std::string MimeTypeOfFileName(const std::string& fileName);

// The whole message (a text part, then each attachment in base64 with its name), or nothing when
// an address does not parse. Header texts must already be free of control characters.
std::optional<std::string> BuildDraftMessage(const DraftFields& fields);

// Delivers the message into the Maildir at the host folder as a draft (cur, flag D): written to
// tmp first and moved into place whole. The host path of the message, or nothing.
std::optional<std::string> StoreDraftInMaildir(const std::string& maildir, const std::string& message);

} // namespace platform
