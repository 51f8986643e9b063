// The device's messaging accounts, one text entry per message store: display name, transport name
// and store GUID joined by a separator ("name~transport~{GUID}"). Filled once at start-up.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc.h"
#include "platform/win32_mapi.h"

using MailAccountList = std::vector<CString>;

// Empties the list and fills it from the session's first 32 stores; returns the number of entries.
int EnumMailAccounts(IMAPISession* session, MailAccountList& accounts, wchar_t separator);

// An entry's first two fields, cut at the first and the second '~'.
struct MailAccountFields {
    std::wstring name;
    std::wstring transport;
};
MailAccountFields SplitMailAccount(const CString& entry);

// Mail accounts are those whose transport begins neither with "MMS" nor with "SMS" (any case).
bool IsMailTransport(const std::wstring& transport);

// The account names of the mail accounts of the list, in its order, as the mail dialogs offer them.
std::vector<std::wstring> MailAccountNames(const MailAccountList& accounts);
