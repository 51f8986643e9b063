// The view's four Send commands and the send log. Each command first writes the sketch into its work
// file; when that fails nothing is sent, since the file may still hold an earlier sketch, and a box
// tells why.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "app/SipButton.h"
#include "app/VellumoraApp.h"
#include "app/VellumoraView.h"
#include "controls/WaitCursor.h"
#include "controls/WndDrawPad.h"
#include "lib/reg_key.h"
#include "platform/file_replacement.h"
#include "sending/DlgSendFacebookByMail.h"
#include "sending/EmailDialog.h"
#include "sending/ObexConnection.h"
#include "sending/ObexSender.h"
#include "settings/Settings.h"

namespace {

// The recipient that both forms of the mail program name; the user replaces it in the composer.
constexpr const wchar_t* kPlaceholderRecipient = L"recipient@example.com";

// One argument for a command line, quoted so that the platform's command-line rules give it back
// whole whatever it holds: a double quote inside is escaped with a backslash, and the backslashes
// in front of a double quote, or of the closing quote, are doubled. A path without double quotes
// and without a trailing backslash is simply put between double quotes.
std::wstring QuoteArgument(const std::wstring& text)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : text) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"')
            quoted.append(backslashes * 2 + 1, L'\\');
        else
            quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Lower case by the platform's one rule, not the C library's in the user's locale: under a
// Turkish locale that would lower "XDG-EMAIL.EXE" to a dotless "xdg-emaıl.exe", which names no
// program the shell knows.
std::wstring Lower(const std::wstring& text) { return CString(text).MakeLower().Str(); }

// The compose request as every send fills it: zeroed, one attachment, the account named by name.
HRESULT ComposeMessage(LPCWSTR to, LPCWSTR subject, LPCWSTR attachment, LPCWSTR account, LPCWSTR messageClass)
{
    MAILCOMPOSEMSG request;
    std::memset(&request, 0, sizeof request);
    request.cbSize = sizeof request;
    request.dwFlags = MCF_ACCOUNT_IS_NAME;
    request.pszTo = to;
    request.pszCc = nullptr;
    request.pszBcc = nullptr;
    request.pszSubject = subject;
    request.pszBody = L"";
    request.pszAttachments = attachment;
    request.cAttachments = 1;
    request.pszAccount = account;
    request.pszMsgClass = messageClass;
    return MailComposeMessage(&request);
}

void ShowSendError(HWND owner) { ::MessageBoxW(owner, L"Unable to MailComposeMessage", AfxGetAppName(), MB_OK); }

// Tells that the work file could not be written, so that nothing is sent: the file may still hold
// an earlier sketch. The writer left the reason as the last error.
void ShowWorkFileError(HWND owner, const CString& path)
{
    CString text;
    text.Format(::GetLastError() == ERROR_DISK_FULL ? L"Error write file:\n%ls\nNot enough storage space,\nthe sketch "
                                                      L"was not sent"
                                                    : L"Error write file:\n%ls\nThe sketch was not sent",
                static_cast<const wchar_t*>(path));
    ::MessageBoxW(owner, text, AfxGetAppName(), MB_OK);
}

} // namespace

void CVellumoraView::OnSendFacebook()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr)
        return;
    DlgSendFacebookByMail dialog(GetVellumoraApp()->m_accounts);
    if (dialog.DoModal() != IDOK)
        return;
    CString address = dialog.GetAddress();
    CString account = dialog.GetTransportAccount();
    if (!WriteWorkFile(m_strWorkFile))
        return;
    if (FAILED(ComposeMessage(address, L"Facebook Upload", m_strWorkFile, account, nullptr)))
        ShowSendError(m_hWnd);
}

void CVellumoraView::OnSendEmail()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr)
        return;
    // The work file is written before the account is asked for, and stays when the user cancels.
    CSettings* settings = GetSettings();
    std::wstring base(static_cast<LPCWSTR>(m_strWorkFile));
    std::size_t dot = base.rfind(L'.');
    if (dot != std::wstring::npos)
        base.resize(dot);
    CString extension = settings->GetEmailImgExt();
    CString file;
    ::SetLastError(ERROR_SUCCESS);
    int written = -1;
    if (extension.CompareNoCase(L"bmp") == 0) {
        file = (base + L".bmp").c_str();
        written = m_pDrawPad->SaveBmp(file);
    } else if (extension.CompareNoCase(L"png") == 0) {
        file = (base + L".png").c_str();
        written = m_pDrawPad->SavePng(file);
    } else {
        file = (base + L".jpg").c_str();
        written = m_pDrawPad->SaveJpeg(file, m_nJpegQuality, settings->GetJpegSubSample());
    }
    if (written != 0) {
        ShowWorkFileError(m_hWnd, file);
        return;
    }

    CEmailDialog dialog(GetVellumoraApp()->m_accounts);
    if (dialog.DoModal() != IDOK)
        return;
    CString account = dialog.GetAccount();
    if (account.CompareNoCase(L"mailto:") != 0) {
        if (FAILED(ComposeMessage(L"", L"", file, account, nullptr)))
            ShowSendError(m_hWnd);
        return;
    }

    // The device's default mail program, as the registry's mailto command names it.
    SHELLEXECUTEINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = 0;
    info.hwnd = m_hWnd;
    info.lpVerb = L"open";
    std::wstring program;
    std::wstring parameters;
    std::wstring url;
    RegKey command(HKEY_CLASSES_ROOT, L"\\mailto\\Shell\\Open\\Command");
    if (command.Open()) {
        std::wstring value;
        if (!command.QueryString(nullptr, value))
            value.clear();
        LogPrintf(L"Default MailApp:'%ls'\r\n", value.c_str());
        program = Lower(value);
        std::size_t exe = program.find(L".exe");
        if (exe != std::wstring::npos) {
            program.resize(exe + 4);
            if (program[0] == L'"')
                program += L'"';
        }
        LogPrintf(L"Cleaned MailApp:'%ls'\r\n", program.c_str());
        parameters = std::wstring(L"-to ") + QuoteArgument(kPlaceholderRecipient) + L" -subject " +
            QuoteArgument(L"Scrivelark Drawing") + L" -attach " + QuoteArgument(static_cast<LPCWSTR>(file));
        LogPrintf(L"MailTo CmdLine:'%ls'\r\n", parameters.c_str());
        info.lpFile = program.c_str();
        info.lpParameters = parameters.c_str();
    } else {
        url = std::wstring(L"mailto:") + kPlaceholderRecipient +
            L"?Subject=Scrivelark%20Drawing&Body=Please%20Review&Attachment=\"/Program%20Files/Scrivelark/"
            L"tmpmms.jpg\"";
        info.lpFile = url.c_str();
        info.lpParameters = nullptr;
    }
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteEx(&info);
}

void CVellumoraView::OnSendMms()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr || !WriteWorkFile(m_strWorkFile))
        return;
    // Mode 1: the device has an MMS transport; mode 2: MMS goes through the SMS account.
    bool throughSms = m_nMmsAccountMode == 2;
    if (FAILED(
            ComposeMessage(L"", L"", m_strWorkFile, throughSms ? L"SMS" : L"MMS", throughSms ? L"IPM.MMS" : nullptr)))
        ShowSendError(m_hWnd);
}

void CVellumoraView::OnSendBluetooth()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr)
        return;
    // The sender lives for the whole command: it gives the radio its mode back when it goes.
    ObexSender sender;
    if (!WriteWorkFile(m_strWorkFile))
        return;
    ObexConnection* connection = sender.ChooseDevice(AfxGetInstanceHandle(), m_hWnd);
    if (connection == nullptr)
        return;
    WaitCursor wait(IDC_WAIT);
    if (connection->Connect() != 0) {
        ::MessageBoxW(m_hWnd, L"Error Connecting", AfxGetAppName(), MB_OK);
    } else {
        if (connection->PutFile(m_strWorkFile) != 0)
            ::MessageBoxW(m_hWnd, L"Bluetooth sent not OK", AfxGetAppName(), MB_OK);
        connection->Disconnect();
    }
    delete connection;
}

bool CVellumoraView::WriteWorkFile(const CString& path)
{
    ::SetLastError(ERROR_SUCCESS);
    if (m_pDrawPad->SaveJpeg(path, m_nJpegQuality, GetSettings()->GetJpegSubSample()) == 0)
        return true;
    ShowWorkFileError(m_hWnd, path);
    return false;
}

// Formats one line into the log, written as UTF-16LE to match the byte-order mark at its start. A
// line holds at most what a buffer of 1024 characters holds; a longer one is cut before its line
// end, which it keeps, so that the next line still starts on a line of its own.
void CVellumoraView::LogPrintf(const wchar_t* format, ...)
{
    if (!m_bLogOpen)
        return;
    constexpr std::size_t kLongestLine = 1023;
    constexpr std::size_t kLongestText = 1 << 16; // the largest buffer tried before giving up
    std::wstring text(kLongestLine + 1, L'\0');
    va_list args;
    va_start(args, format);
    for (;;) {
        va_list attempt;
        va_copy(attempt, args);
        int length = std::vswprintf(text.data(), text.size(), format, attempt);
        va_end(attempt);
        if (length >= 0) {
            text.resize(static_cast<std::size_t>(length));
            break;
        }
        if (text.size() >= kLongestText) {
            text.back() = L'\0';
            text.resize(std::wcslen(text.c_str())); // what the buffer holds
            break;
        }
        text.resize(text.size() * 4);
    }
    va_end(args);
    if (text.size() > kLongestLine) {
        std::size_t end = text.size() >= 2 && text.compare(text.size() - 2, 2, L"\r\n") == 0 ? 2 : 0;
        text = text.substr(0, kLongestLine - end) + text.substr(text.size() - end);
    }
    for (char16_t unit : platform::Utf16FromWide(text)) {
        m_logBytes.push_back(static_cast<char>(unit & 0xFF));
        m_logBytes.push_back(static_cast<char>(unit >> 8));
    }
    // The whole log each time: a line that could not be written goes with the next one.
    platform::ReplaceFileContents(m_strLogPath, m_logBytes.data(), m_logBytes.size(),
                                  platform::SymbolicLinks::ReplaceTheLink);
}
