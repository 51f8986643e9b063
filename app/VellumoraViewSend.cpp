// The view's four Send commands and the send log.
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <string>

#include "app/SipButton.h"
#include "app/VellumoraView.h"
#include "controls/WndDrawPad.h"
#include "sending/ObexConnection.h"
#include "sending/ObexSender.h"
#include "sending/WaitCursor.h"
#include "settings/Settings.h"

void CVellumoraView::OnSendFacebook() { SipButtonGuard sip; }

void CVellumoraView::OnSendEmail() { SipButtonGuard sip; }

void CVellumoraView::OnSendMms() { SipButtonGuard sip; }

void CVellumoraView::OnSendBluetooth()
{
    SipButtonGuard sip;
    if (m_pDrawPad == nullptr)
        return;
    // The sender lives for the whole command: it gives the radio its mode back when it goes.
    ObexSender sender;
    m_pDrawPad->SaveJpeg(m_strWorkFile, m_nJpegQuality, GetSettings()->GetJpegSubSample());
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
