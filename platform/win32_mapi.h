// The device's messaging: message stores reached through a logon session, their table and their
// properties. Each store is a folder of the device (see platform/messaging/message_stores.h).
#pragma once

#include "platform/com.h"
#include "platform/win32_types.h"

#define PT_UNSPECIFIED 0x0000
#define PT_LONG 0x0003
#define PT_ERROR 0x000A
#define PT_UNICODE 0x001F
#define PT_CLSID 0x0048
#define PT_BINARY 0x0102

#define PROP_TYPE(tag) ((ULONG)(tag)&0xFFFF)
#define PROP_ID(tag) (((ULONG)(tag)) >> 16)
#define PROP_TAG(type, id) ((((ULONG)(id)) << 16) | ((ULONG)(type)))

#define PR_ENTRYID PROP_TAG(PT_BINARY, 0x0FFF)
#define PR_DISPLAY_NAME_W PROP_TAG(PT_UNICODE, 0x3001)

#define MAPI_UNICODE 0x80000000u

#define MAPI_W_ERRORS_RETURNED ((HRESULT)0x00040380L)
#define MAPI_E_NOT_FOUND ((HRESULT)0x8004010FL)
#define MAPI_E_NOT_INITIALIZED ((HRESULT)0x80040605L)
#define MAPI_E_LOGON_FAILED ((HRESULT)0x80040111L)
#define MAPI_E_INVALID_ENTRYID ((HRESULT)0x80040107L)
#define MAPI_E_NO_SUPPORT ((HRESULT)0x80040102L)

using FLAGS = ULONG;

struct ENTRYID {
    BYTE abFlags[4];
    BYTE ab[1];
};
using LPENTRYID = ENTRYID*;

struct SBinary {
    ULONG cb;
    LPBYTE lpb;
};

union PV {
    LONG l;
    LPWSTR lpszW;
    GUID* lpguid;
    SBinary bin;
    HRESULT err;
};

struct SPropValue {
    ULONG ulPropTag;
    ULONG dwAlignPad;
    PV Value;
};
using LPSPropValue = SPropValue*;

struct SPropTagArray {
    ULONG cValues;
    ULONG aulPropTag[1];
};
using LPSPropTagArray = SPropTagArray*;

// A tag array of a fixed length, for arrays written in the code.
#define SizedSPropTagArray(count, name)                                                                                \
    struct _SPropTagArray_##name {                                                                                     \
        ULONG cValues;                                                                                                 \
        ULONG aulPropTag[count];                                                                                       \
    } name

struct SRow {
    ULONG ulAdrEntryPad;
    ULONG cValues;
    LPSPropValue lpProps;
};

struct SRowSet {
    ULONG cRows;
    SRow aRow[1];
};
using LPSRowSet = SRowSet*;

struct IMAPITable : IUnknown {
    // Reads up to rowCount rows from the table's position and moves past them.
    virtual HRESULT QueryRows(LONG rowCount, ULONG flags, LPSRowSet* rows) = 0;
};

struct IMAPIProp : IUnknown {
    // The values of the tags asked for, in their order; a missing property comes back with type
    // PT_ERROR and the result MAPI_W_ERRORS_RETURNED. The caller frees the values with MAPIFreeBuffer.
    virtual HRESULT GetProps(LPSPropTagArray tags, ULONG flags, ULONG* count, LPSPropValue* values) = 0;
};

struct IMsgStore : IMAPIProp {};

struct IMAPISession : IUnknown {
    // The table of the device's message stores: one row per store, its entry id as the one column.
    virtual HRESULT GetMsgStoresTable(ULONG flags, IMAPITable** table) = 0;
    virtual HRESULT OpenMsgStore(ULONG_PTR uiParam, ULONG entryIdSize, LPENTRYID entryId, const IID* interfaceId,
                                 ULONG flags, IMsgStore** store) = 0;
    virtual HRESULT Logoff(ULONG_PTR uiParam, ULONG flags, ULONG reserved) = 0;
};

HRESULT MAPIInitialize(LPVOID reserved);
void MAPIUninitialize();
HRESULT MAPILogonEx(ULONG_PTR uiParam, LPWSTR profileName, LPWSTR password, FLAGS flags, IMAPISession** session);
ULONG MAPIFreeBuffer(LPVOID buffer);
void FreeProws(LPSRowSet rows);
