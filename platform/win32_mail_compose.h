// MailComposeMessage: a new message of one of the device's messaging accounts, pre-filled.
//
// The message is written as a complete MIME message into the Drafts of the account's store (a
// Maildir, see platform/messaging/message_stores.h); for a mail account the desktop's mail composer
// is then opened with its recipients, subject, body and attachment. The call does not wait for the
// composer.
#pragma once

#include "platform/win32_types.h"

// How pszAccount names the account.
#define MCF_ACCOUNT_IS_NAME 0x01      // the store's display name
#define MCF_ACCOUNT_IS_TRANSPORT 0x02 // the store's transport

#ifndef STG_E_FILENOTFOUND
#define STG_E_FILENOTFOUND ((HRESULT)0x80030002L)
#endif

struct MAILCOMPOSEMSG {
    DWORD cbSize;
    DWORD dwFlags;
    LPCWSTR pszTo; // addresses, ';' or ',' between them; null or "" for none
    LPCWSTR pszCc;
    LPCWSTR pszBcc;
    LPCWSTR pszSubject;
    LPCWSTR pszBody;
    LPCWSTR pszAttachments; // cAttachments device paths, each ended by a zero
    UINT cAttachments;
    LPCWSTR pszAccount;
    LPCWSTR pszMsgClass; // null: the account's kind of message
};
using LPMAILCOMPOSEMSG = MAILCOMPOSEMSG*;

// S_OK when the message is in the account's drafts (and, for a mail account, the composer was
// started). E_INVALIDARG for a wrong size, a missing account, an address that does not parse, or a
// control character (a line break included) in an address, the subject, the account or a path;
// MAPI_E_NOT_FOUND when no store has the account; STG_E_FILENOTFOUND when an attachment is missing;
// E_FAIL when the drafts cannot be written or the composer cannot be started. cbSize is
// sizeof(MAILCOMPOSEMSG); the device's size of 44 bytes is taken too.
HRESULT MailComposeMessage(LPMAILCOMPOSEMSG message);
