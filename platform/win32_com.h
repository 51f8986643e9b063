// The COM runtime beyond the basics of platform/com.h: joining and leaving COM on a thread, making
// the system's objects by class id, GUID texts, BSTR strings, VARIANT values, property bags, the
// stream an object is written through, and connection points (how an object calls its clients).
#pragma once

#include "platform/com.h"
#include "platform/win32_types.h"

using OLECHAR = wchar_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;

#define CO_E_NOTINITIALIZED ((HRESULT)0x800401F0L)
#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154L)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110L)
#define CO_E_CLASSSTRING ((HRESULT)0x800401F3L)
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106L)
#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200L)
#define STG_E_WRITEFAULT ((HRESULT)0x8003001DL)
#define STG_E_REVERTED ((HRESULT)0x80030102L)

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define CLSCTX_INPROC_SERVER 0x1

#define STGC_DEFAULT 0

inline bool operator==(const GUID& a, const GUID& b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
#define IsEqualIID IsEqualGUID
#define IsEqualCLSID IsEqualGUID

extern const IID IID_IUnknown;

// Joins COM on the calling thread: S_OK the first time, S_FALSE when the thread had joined already
// (each success needs its CoUninitialize). Objects can only be made on a thread that joined.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
void CoUninitialize();
// Makes an object of a class the system knows (no aggregation) and answers the interface asked
// for. REGDB_E_CLASSNOTREG for an unknown class, CO_E_NOTINITIALIZED before CoInitializeEx.
HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD context, REFIID interfaceId, LPVOID* object);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals: the characters written with the terminator
// (39), or 0 when the buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity);
// The same text back, its digits in either case and nothing before or after it: S_OK, or
// CO_E_CLASSSTRING (the GUID set to zeros) for any other text.
using LPCLSID = CLSID*;
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);

// BSTR: a counted string whose count sits before its first character; null is the empty string.
using BSTR = OLECHAR*;
BSTR SysAllocString(LPCOLESTR text);
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);

// VARIANT: a value tagged by its type.
using VARTYPE = USHORT;
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_BLOB = 65,
};
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        ULONG ulVal;
        SHORT iVal;
        BYTE bVal;
        short boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
    };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
void VariantInit(VARIANT* value);
// Frees what the value owns (the string, the object's reference) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT* value);

// Named properties of an object. Read fills an empty VARIANT with the property's own type; a
// property the bag does not have gives E_INVALIDARG.
struct IErrorLog;
struct IPropertyBag : IUnknown {
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* errorLog) = 0;
};
extern const IID IID_IPropertyBag;

// The stream an object is written through. Write answers how many bytes it took; Commit ends the
// object and says whether the receiver took it whole.
struct IStream : IUnknown {
    virtual HRESULT Write(const void* data, ULONG size, ULONG* written) = 0;
    virtual HRESULT Commit(DWORD flags) = 0;
};
extern const IID IID_IStream;

// Connection points: an object that calls its clients back offers one point per callback
// interface; a client advises its sink there and gets a cookie to unadvise it with. Unadvise
// returns only once no call to the sink is running any more.
struct IConnectionPoint : IUnknown {
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
};
struct IConnectionPointContainer : IUnknown {
    virtual HRESULT FindConnectionPoint(REFIID interfaceId, IConnectionPoint** point) = 0;
};
extern const IID IID_IConnectionPointContainer;
extern const IID IID_IConnectionPoint;
