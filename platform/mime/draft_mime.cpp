// The GMime side of composing, built as a module of its own: GMime and the libraries it brings
// (GLib, GIO, GPGME and more) are loaded the first time a message is composed, not at every start
// of the program. Every message the messaging writes is built here, and nowhere else is MIME text
// put together. GMime's objects are released before each function returns.
#include <gmime/gmime.h>
#include <mutex>

#include "platform/messaging/mime_module_entry.h"

namespace platform {
namespace {

// Turns address text and draft fields into plain address lists or a whole MIME message. The two
// exported C functions at the end wrap ParseAddressListWithGMime and BuildDraftMessageWithGMime.
// Both of these start GMime first and send recipients through AddAddresses, so checking an address
// list and composing with it follow the same rules. New GMime objects are held in Ref, while lists
// and addresses fetched from a message or a list stay borrowed. A failure travels up as an empty
// optional and leaves the caller's output untouched.
void InitializeGMime()
{
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Holds one GObject reference.
template <typename T>
class Ref {
public:
    // Takes over the reference that a GMime constructor or parser returns, without adding one. A
    // borrowed pointer must not be wrapped, or it would be released once too often.
    explicit Ref(T* object) : m_object(object) {}
    ~Ref()
    {
        if (m_object)
            g_object_unref(m_object);
    }
    // A copy would release the same reference a second time.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return m_object; }

private:
    T* m_object;
};

// The pieces of an address text between ';' or ',' outside double quotes and angle brackets.
std::vector<std::string> AddressPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::string current;
    // In "Sales, West" <a@b>; c@d the comma falls inside quotes and is kept. The ';' arrives with
    // quoted false and angle 0 and cuts, which leaves the pieces "Sales, West" <a@b> and " c@d".
    bool quoted = false;
    int angle = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // An escaped character is copied together with its backslash, so an escaped quote does not
        // end the quoted part and the parser still sees the escape.
        if (quoted && c == '\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '<')
            ++angle;
        else if (!quoted && c == '>' && angle > 0)
            --angle;
        if (!quoted && angle == 0 && (c == ';' || c == ',')) {
            pieces.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The last piece has no separator behind it. Blank pieces, as from a trailing ';', are passed
    // on and skipped in AddAddresses.
    pieces.push_back(current);
    return pieces;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Blank text adds nothing and succeeds. On false, the addresses before the bad piece are already
// in the list, so both callers give up the whole message.
bool AddAddresses(GMimeMessage* message, GMimeAddressType type, const std::string& text)
{
    if (IsBlank(text))
        return true;
    // Borrowed: the list belongs to the message, hence no Ref.
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    for (const std::string& piece : AddressPieces(text)) {
        if (IsBlank(piece))
            continue;
        Ref<InternetAddressList> parsed(internet_address_list_parse(nullptr, piece.c_str()));
        if (!parsed.get() || internet_address_list_length(parsed.get()) != 1)
            return false;
        InternetAddress* address = internet_address_list_get_address(parsed.get(), 0);
        // A group parses as one entry too but has no mailbox address, so it is refused.
        if (!INTERNET_ADDRESS_IS_MAILBOX(address))
            return false;
        std::string addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address));
        // Text is required on both sides of the '@': in "@b" at is 0, in "a@" at + 1 equals the
        // size 2, and both fail.
        std::size_t at = addr.find('@');
        if (at == std::string::npos || at == 0 || at + 1 == addr.size() ||
            addr.find_first_of(" \t") != std::string::npos)
            return false;
        // The list takes its own reference, so the address survives the release of parsed at the
        // end of this pass.
        internet_address_list_add(list, address);
    }
    return true;
}

std::optional<std::vector<std::string>> ParseAddressListWithGMime(const std::string& text)
{
    InitializeGMime();
    // A scratch message that just holds the list while it is checked; it is not written out.
    Ref<GMimeMessage> message(g_mime_message_new(FALSE));
    if (!AddAddresses(message.get(), GMIME_ADDRESS_TYPE_TO, text))
        return std::nullopt;
    InternetAddressList* list = g_mime_message_get_addresses(message.get(), GMIME_ADDRESS_TYPE_TO);
    std::vector<std::string> addresses;
    // The cast holds because AddAddresses lets in mailboxes only. Display names are dropped here.
    for (int i = 0; i < internet_address_list_length(list); ++i)
        addresses.push_back(
            internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(internet_address_list_get_address(list, i))));
    return addresses;
}

std::optional<std::string> BuildDraftMessageWithGMime(const DraftFields& fields)
{
    InitializeGMime();
    Ref<GMimeMessage> message(g_mime_message_new(TRUE));
    // Without an address there is no From header, even when a name is given.
    if (!fields.fromAddress.empty())
        g_mime_message_add_mailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, fields.fromName.c_str(),
                                   fields.fromAddress.c_str());
    if (!AddAddresses(message.get(), GMIME_ADDRESS_TYPE_TO, fields.to) ||
        !AddAddresses(message.get(), GMIME_ADDRESS_TYPE_CC, fields.cc) ||
        !AddAddresses(message.get(), GMIME_ADDRESS_TYPE_BCC, fields.bcc))
        return std::nullopt;
    g_mime_message_set_subject(message.get(), fields.subject.c_str(), "utf-8");
    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    // The message keeps its own reference to the date, so this one is given back.
    g_date_time_unref(now);
    char* id = g_mime_utils_generate_message_id("scrivelark.invalid");
    g_mime_message_set_message_id(message.get(), id);
    g_free(id);

    Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    // The body goes in first, ahead of the attachments; a draft without attachments is a
    // multipart/mixed as well.
    Ref<GMimeTextPart> text(g_mime_text_part_new_with_subtype("plain"));
    g_mime_text_part_set_text(text.get(), fields.body.c_str());
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(text.get()));
    for (const DraftAttachment& attachment : fields.attachments) {
        // For "image/png" slash is 5, giving the type "image" and the subtype "png".
        std::size_t slash = attachment.mimeType.find('/');
        Ref<GMimePart> part(g_mime_part_new_with_type(attachment.mimeType.substr(0, slash).c_str(),
                                                      attachment.mimeType.substr(slash + 1).c_str()));
        Ref<GMimeStream> stream(
            g_mime_stream_mem_new_with_buffer(attachment.content.data(), attachment.content.size()));
        // DEFAULT says that the bytes in the stream are not encoded yet; the base64 set below is
        // applied when the message is written out.
        Ref<GMimeDataWrapper> content(
            g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
        g_mime_part_set_content(part.get(), content.get());
        g_mime_part_set_filename(part.get(), attachment.fileName.c_str());
        g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
        g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
    }
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));

    char* whole = g_mime_object_to_string(GMIME_OBJECT(message.get()), nullptr);
    if (!whole)
        return std::nullopt;
    std::string result(whole);
    g_free(whole);
    return result;
}

} // namespace
} // namespace platform

extern "C" {

SCRIVELARK_MIME_EXPORT bool scrivelark_parse_address_list(const std::string* text, std::vector<std::string>* addresses)
{
    std::optional<std::vector<std::string>> parsed = platform::ParseAddressListWithGMime(*text);
    if (!parsed)
        return false;
    *addresses = std::move(*parsed);
    return true;
}

SCRIVELARK_MIME_EXPORT bool scrivelark_build_draft_message(const platform::DraftFields* fields, std::string* message)
{
    std::optional<std::string> built = platform::BuildDraftMessageWithGMime(*fields);
    if (!built)
        return false;
    *message = std::move(*built);
    return true;
}

} // extern "C"
