// Messages in the Maildir, and the two composing steps that the GMime module does: they load it
// on first use (platform/mime/), so that a start of the program does not load GMime.
#include "platform/messaging/draft_message.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/messaging/mime_module.h"

namespace platform {

// The result is empty both when the module cannot be loaded and when the parser rejects the text,
// so a caller cannot tell the two apart.
std::optional<std::vector<std::string>> ParseAddressList(const std::string& text)
{
    const MimeModule* module = LoadMimeModule();
    std::vector<std::string> addresses;
    if (!module || !module->parseAddressList(&text, &addresses))
        return std::nullopt;
    return addresses;
}

// Only the part after the last dot counts, lowered for ASCII letters alone so that the locale has
// no say: "a.b.JPG" gives "jpg" and so "image/jpeg". A name without a dot leaves the extension
// empty and falls to the general type.
std::string MimeTypeOfFileName(const std::string& fileName)
{
    std::size_t dot = fileName.rfind('.');
    std::string extension;
    if (dot != std::string::npos)
        for (char c : fileName.substr(dot + 1))
            extension += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "png")
        return "image/png";
    if (extension == "bmp")
        return "image/bmp";
    return "application/octet-stream";
}

std::optional<std::string> BuildDraftMessage(const DraftFields& fields)
{
    const MimeModule* module = LoadMimeModule();
    std::string message;
    if (!module || !module->buildDraftMessage(&fields, &message))
        return std::nullopt;
    return message;
}

std::optional<std::string> StoreDraftInMaildir(const std::string& maildir, const std::string& message)
{
    // A name no other delivery uses: time, microseconds, process and a counter, and the host.
    static std::atomic<unsigned> counter{0};
    auto since = std::chrono::system_clock::now().time_since_epoch();
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    long long micro = std::chrono::duration_cast<std::chrono::microseconds>(since).count() % 1000000;
    char host[256] = "localhost";
    ::gethostname(host, sizeof host - 1);
    std::string hostName;
    // In the finished path a slash would split the name into folders and a colon would start the
    // flags early, so both become underscores.
    for (const char* c = host; *c; ++c)
        hostName += (*c == '/' || *c == ':') ? '_' : *c;
    std::string unique = std::to_string(seconds) + ".M" + std::to_string(micro) + "P" + std::to_string(::getpid()) +
        "Q" + std::to_string(++counter) + "." + hostName;

    std::string temporary = maildir + "/tmp/" + unique;
    // O_EXCL makes an existing file of this name an error instead of overwriting it.
    int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        return std::nullopt;
    std::size_t written = 0;
    // One write may take only part of the bytes, so the loop goes on from `written`; an
    // interrupted call is simply repeated.
    while (written < message.size()) {
        ssize_t n = ::write(file, message.data() + written, message.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename, so the name in cur does not appear ahead of its
    // contents.
    bool complete = written == message.size() && ::fsync(file) == 0;
    // The close stands first in the condition so that it runs even after a failed write.
    complete = ::close(file) == 0 && complete;
    std::string final = maildir + "/cur/" + unique + ":2,D";
    if (!complete || ::rename(temporary.c_str(), final.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return final;
}

} // namespace platform
