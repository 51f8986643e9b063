// MailComposeMessage: the compose request becomes a draft in the account's store, and a mail
// account's draft is opened in the desktop's composer (xdg-email), started with an argument vector.
// A mail draft whose composer cannot start is taken back with the failure.
#include <cwctype>
#include <unistd.h>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/messaging/draft_message.h"
#include "platform/messaging/message_stores.h"
#include "platform/shell/host_programs.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"
#include "platform/win32_mail_compose.h"
#include "platform/win32_mapi.h"

namespace platform {
namespace {

// The device's size of MAILCOMPOSEMSG.
constexpr DWORD kDeviceMessageSize = 44;

std::wstring Text(LPCWSTR text) { return text ? text : L""; }

bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerCase(a[i]) != LowerCase(b[i]))
            return false;
    return true;
}

bool BeginsNoCase(const std::wstring& text, const wchar_t* prefix)
{
    std::wstring start(prefix);
    return text.size() >= start.size() && EqualNoCase(text.substr(0, start.size()), start);
}

// A header text must stay on its line: no C0 control (line breaks and tabs included), no DEL, no
// C1 control and no Unicode line or paragraph separator.
bool HoldsControlCharacter(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029)
            return true;
    return false;
}

std::string FileNameOf(const std::wstring& devicePath)
{
    std::size_t slash = devicePath.find_last_of(L"\\/");
    return NarrowFromWide(slash == std::wstring::npos ? devicePath : devicePath.substr(slash + 1));
}

// SMS and MMS stores, and SMS or MMS message classes, are not mail: their drafts stay on the device.
bool IsMail(const MessageStoreRecord& store, const std::wstring& messageClass)
{
    std::wstring transport = store.transport.value_or(L"");
    if (BeginsNoCase(transport, L"MMS") || BeginsNoCase(transport, L"SMS"))
        return false;
    return !BeginsNoCase(messageClass, L"IPM.MMS") && !BeginsNoCase(messageClass, L"IPM.SMS");
}

void AddSwitch(std::vector<std::string>& argv, const char* name, const std::string& value)
{
    argv.push_back(name);
    argv.push_back(value);
}

} // namespace
} // namespace platform

HRESULT MailComposeMessage(LPMAILCOMPOSEMSG request)
{
    using namespace platform;
    if (!request || (request->cbSize != sizeof(MAILCOMPOSEMSG) && request->cbSize != kDeviceMessageSize))
        return E_INVALIDARG;
    std::wstring account = Text(request->pszAccount);
    std::wstring messageClass = Text(request->pszMsgClass);
    const std::wstring headers[] = {
        Text(request->pszTo), Text(request->pszCc), Text(request->pszBcc), Text(request->pszSubject), account,
        messageClass};
    if (account.empty())
        return E_INVALIDARG;
    for (const std::wstring& header : headers)
        if (HoldsControlCharacter(header))
            return E_INVALIDARG;

    // The attachments: cAttachments paths, each ended by a zero.
    std::vector<std::wstring> paths;
    if (request->cAttachments > 0 && !request->pszAttachments)
        return E_INVALIDARG;
    for (LPCWSTR path = request->pszAttachments; paths.size() < request->cAttachments;
         path += paths.back().size() + 1) {
        paths.push_back(path);
        if (paths.back().empty() || HoldsControlCharacter(paths.back()))
            return E_INVALIDARG;
    }

    std::optional<MessageStoreRecord> store;
    bool byTransport = (request->dwFlags & MCF_ACCOUNT_IS_TRANSPORT) != 0;
    for (MessageStoreRecord& candidate : ListMessageStores()) {
        const std::optional<std::wstring>& name = byTransport ? candidate.transport : candidate.displayName;
        if (name && EqualNoCase(*name, account)) {
            store = std::move(candidate);
            break;
        }
    }
    if (!store)
        return MAPI_E_NOT_FOUND;

    DraftFields fields;
    fields.fromName = NarrowFromWide(store->displayName.value_or(L""));
    fields.fromAddress = NarrowFromWide(store->address.value_or(L""));
    fields.to = NarrowFromWide(Text(request->pszTo));
    fields.cc = NarrowFromWide(Text(request->pszCc));
    fields.bcc = NarrowFromWide(Text(request->pszBcc));
    fields.subject = NarrowFromWide(Text(request->pszSubject));
    fields.body = NarrowFromWide(Text(request->pszBody));
    std::vector<std::string> hostPaths;
    for (const std::wstring& path : paths) {
        std::string host = HostPathFromDevicePath(path);
        std::string content;
        if (!ReadRegularFile(host, content))
            return STG_E_FILENOTFOUND;
        std::string name = FileNameOf(path);
        fields.attachments.push_back({name, MimeTypeOfFileName(name), std::move(content)});
        hostPaths.push_back(host);
    }
    if (HoldsControlCharacter(WideFromNarrow(fields.fromName)) ||
        HoldsControlCharacter(WideFromNarrow(fields.fromAddress)))
        return E_FAIL; // the store's own record is damaged

    std::optional<std::string> message = BuildDraftMessage(fields);
    if (!message)
        return E_INVALIDARG;
    std::optional<std::string> draft =
        StoreDraftInMaildir(HostPathFromDevicePath(DraftsFolderOf(store->folder)), *message);
    if (!draft)
        return E_FAIL;

    if (!IsMail(*store, messageClass))
        return S_OK;
    std::vector<std::string> argv{"xdg-email", "--utf8"};
    for (const auto& [name, text] : {std::pair{"--to", fields.to}, {"--cc", fields.cc}, {"--bcc", fields.bcc}})
        for (const std::string& address : ParseAddressList(text).value_or(std::vector<std::string>{}))
            AddSwitch(argv, name, address);
    if (!fields.subject.empty())
        AddSwitch(argv, "--subject", fields.subject);
    if (!fields.body.empty())
        AddSwitch(argv, "--body", fields.body);
    for (const std::string& host : hostPaths)
        AddSwitch(argv, "--attach", host);
    if (StartHostProgram(argv, kMailComposer) == 0)
        return S_OK;
    // The caller tells the user the message failed: no draft of it stays, so a retry stores one.
    ::unlink(draft->c_str());
    return E_FAIL;
}
