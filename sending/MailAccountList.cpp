/*
 * Reads the message stores of a MAPI session into text entries and takes such entries apart again
 * for the mail dialogs. Enumeration opens one store per table row and joins three of its
 * properties. Later the entries are split back into fields, and those whose transport marks them
 * as text or multimedia messaging are left out of the names offered.
 */
#include "sending/MailAccountList.h"

#include "lib/cwstrext.h"

namespace {

constexpr ULONG kTransportTag = 0x8117001F;
constexpr ULONG kGuidTag = 0x81130048;
constexpr LONG kRowBatch = 32;

CString GuidText(const GUID& g)
{
    // A GUID in braces takes 38 characters, plus the terminating null.
    wchar_t text[39];
    StringFromGUID2(g, text, 39);
    return text;
}

// The store's entry, or false when the store cannot be opened or read.
bool ReadAccount(IMAPISession* session, const SRow& row, wchar_t separator, CString& entry)
{
    // The row is used when its single column is the entry identifier, which is what opens the
    // store; a row of another shape is skipped.
    if (row.cValues != 1 || row.lpProps[0].ulPropTag != PR_ENTRYID)
        return false;
    const SBinary& id = row.lpProps[0].Value.bin;
    IMsgStore* store = nullptr;
    if (FAILED(session->OpenMsgStore(0, id.cb, reinterpret_cast<LPENTRYID>(id.lpb), nullptr, 0, &store)))
        return false;
    SizedSPropTagArray(3, tags) = {3, {PR_DISPLAY_NAME_W, kTransportTag, kGuidTag}};
    ULONG count = 0;
    LPSPropValue values = nullptr;
    HRESULT result = store->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), MAPI_UNICODE, &count, &values);
    if (SUCCEEDED(result)) {
        // GetProps can succeed although a property is missing, and then puts an error tag in its
        // place. The tag is therefore compared before the value is read, and a missing property
        // becomes an empty field.
        CString name = count > 0 && values[0].ulPropTag == PR_DISPLAY_NAME_W ? values[0].Value.lpszW : L"";
        CString transport = count > 1 && values[1].ulPropTag == kTransportTag ? values[1].Value.lpszW : L"";
        CString guid = count > 2 && values[2].ulPropTag == kGuidTag ? GuidText(*values[2].Value.lpguid) : CString();
        entry.Format(L"%s%c%s%c%s", static_cast<LPCWSTR>(name), separator, static_cast<LPCWSTR>(transport), separator,
                     static_cast<LPCWSTR>(guid));
        // The strings and the GUID lie in this one allocation, so it is freed after Format has
        // copied them into the entry.
        MAPIFreeBuffer(values);
    }
    store->Release();
    return SUCCEEDED(result);
}

} // namespace

int EnumMailAccounts(IMAPISession* session, MailAccountList& accounts, wchar_t separator)
{
    // Clearing comes first, so a null session or a failed table leaves an empty list and returns
    // 0.
    accounts.clear();
    IMAPITable* table = nullptr;
    if (!session || FAILED(session->GetMsgStoresTable(MAPI_UNICODE, &table)))
        return static_cast<int>(accounts.size());
    LPSRowSet rows = nullptr;
    if (SUCCEEDED(table->QueryRows(kRowBatch, 0, &rows))) {
        for (ULONG i = 0; i < rows->cRows; ++i) {
            CString entry;
            if (ReadAccount(session, rows->aRow[i], separator, entry))
                accounts.push_back(entry);
        }
        FreeProws(rows);
    }
    table->Release();
    return static_cast<int>(accounts.size());
}

// The cut is fixed at '~', so the list must have been built with that separator. "Work~SMTP~{...}"
// gives the name "Work" and the transport "SMTP"; the GUID is dropped with the rest.
MailAccountFields SplitMailAccount(const CString& entry)
{
    std::wstring rest(static_cast<LPCWSTR>(entry));
    MailAccountFields fields;
    WStringSplit(rest, fields.name, L"~");
    WStringSplit(rest, fields.transport, L"~");
    return fields;
}

bool IsMailTransport(const std::wstring& transport)
{
    // A transport too short for either prefix, the empty one included, counts as mail.
    if (transport.size() < 3)
        return true;
    // Case is folded by the platform's one rule, whatever the user's locale does to letters.
    CString first(transport.substr(0, 3));
    first.MakeUpper();
    return first.Str() != L"MMS" && first.Str() != L"SMS";
}

std::vector<std::wstring> MailAccountNames(const MailAccountList& accounts)
{
    std::vector<std::wstring> names;
    for (const CString& entry : accounts) {
        MailAccountFields fields = SplitMailAccount(entry);
        if (IsMailTransport(fields.transport))
            names.push_back(fields.name);
    }
    return names;
}
