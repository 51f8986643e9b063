// Texts that reach the mail paths from outside the program: a command line of the registry's mail
// program, split by the platform's rules, and address texts the user types, parsed by GMime and
// built into a whole message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/messaging/draft_message.h"
#include "platform/shell/host_programs.h"
#include "platform/text/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::wstring wide = platform::WideFromNarrow(text);
    std::size_t total = 0;
    for (const std::wstring& argument : platform::SplitCommandLine(wide))
        total += argument.size();
    if (total > wide.size())
        __builtin_trap(); // splitting never makes text

    // Header texts reach the builder free of control characters, as MailComposeMessage leaves them.
    std::string header;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            header += c;
    platform::ParseAddressList(header);
    platform::DraftFields fields;
    fields.to = header;
    fields.subject = header;
    fields.body = text;
    fields.attachments.push_back({header, platform::MimeTypeOfFileName(header), text});
    platform::BuildDraftMessage(fields);
    return 0;
}
