// The view's four Send commands and the send log.
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>

#include "app/SipButton.h"
#include "app/VellumoraView.h"

void CVellumoraView::OnSendFacebook() { SipButtonGuard sip; }

void CVellumoraView::OnSendEmail() { SipButtonGuard sip; }

void CVellumoraView::OnSendMms() { SipButtonGuard sip; }

void CVellumoraView::OnSendBluetooth() { SipButtonGuard sip; }

// Formats one line into the log, written as UTF-16LE to match the byte-order mark at its start.
void CVellumoraView::LogPrintf(const wchar_t* format, ...)
{
    if (m_pLog == nullptr)
        return;
    wchar_t text[1024];
    va_list args;
    va_start(args, format);
    int length = std::vswprintf(text, sizeof text / sizeof text[0], format, args);
    va_end(args);
    if (length < 0)
        length = static_cast<int>(std::wcslen(text)); // cut at the buffer's end
    std::string bytes;
    for (int i = 0; i < length; ++i) {
        auto code = static_cast<std::uint32_t>(text[i]);
        auto put = [&bytes](std::uint32_t unit) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
        };
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 + (code >> 10));
            put(0xDC00 + (code & 0x3FF));
        } else {
            put(code);
        }
    }
    fwrite(bytes.data(), 1, bytes.size(), m_pLog);
    fflush(m_pLog);
}
