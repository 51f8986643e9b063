// The COM runtime of the layer: per-thread joining, the class table, BSTR and VARIANT.
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/com/com_classes.h"
#include "platform/win32_com.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IPropertyBag = {0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

namespace platform::com {

void RegisterLayerClasses(); // platform/obex/obex_object.cpp

namespace {

thread_local int t_joined = 0;

// Compares raw bytes. The resulting order means nothing in itself; the map only needs it to be
// consistent.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

struct ClassTable {
    std::mutex lock;
    std::map<GUID, ClassFactory, GuidLess> classes;
    bool layerRegistered = false;
};

ClassTable& Classes()
{
    static ClassTable table;
    return table;
}

// The flag is set before the registration, so a RegisterComClass call made during it returns from
// here at once instead of recursing. The inner block gives up the lock first, because
// RegisterComClass takes the same non-recursive mutex.
void EnsureLayerClasses()
{
    {
        std::lock_guard guard(Classes().lock);
        if (Classes().layerRegistered)
            return;
        Classes().layerRegistered = true;
    }
    RegisterLayerClasses();
}

} // namespace

void RegisterComClass(REFCLSID classId, ClassFactory factory)
{
    // The layer's own classes go in first, so that a factory given here replaces one of them
    // rather than being overwritten by it later.
    EnsureLayerClasses();
    std::lock_guard guard(Classes().lock);
    if (factory)
        Classes().classes[classId] = std::move(factory);
    else
        Classes().classes.erase(classId);
}

} // namespace platform::com

using platform::com::ClassFactory;

// A thread's first join answers S_OK. Nested joins answer S_FALSE but are counted too, so each
// needs its own CoUninitialize.
HRESULT CoInitializeEx(LPVOID, DWORD) { return platform::com::t_joined++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize()
{
    if (platform::com::t_joined > 0)
        --platform::com::t_joined;
}

HRESULT CoCreateInstance(REFCLSID classId, LPUNKNOWN outer, DWORD, REFIID interfaceId, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    if (platform::com::t_joined == 0)
        return CO_E_NOTINITIALIZED;
    platform::com::EnsureLayerClasses();
    ClassFactory factory;
    {
        auto& table = platform::com::Classes();
        std::lock_guard guard(table.lock);
        auto found = table.classes.find(classId);
        if (found == table.classes.end())
            return REGDB_E_CLASSNOTREG;
        // The factory is copied out and run after the lock is released, so it may itself create or
        // register classes without a deadlock.
        factory = found->second;
    }
    return factory(interfaceId, object);
}

// A BSTR's length (in characters) sits in the word before its first character.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length)
{
    static_assert(sizeof(UINT) <= sizeof(OLECHAR) * 2);
    // Two characters hold the length and one the terminator: a text of 5 takes 8 characters, and
    // the BSTR points at the third.
    auto* block = static_cast<OLECHAR*>(std::malloc(sizeof(OLECHAR) * (length + 3)));
    if (!block)
        return nullptr;
    std::memcpy(block, &length, sizeof(UINT));
    BSTR string = block + 2;
    if (text)
        std::wmemcpy(string, text, length);
    else
        std::wmemset(string, 0, length);
    string[length] = 0;
    return string;
}

BSTR SysAllocString(LPCOLESTR text)
{
    if (!text)
        return nullptr;
    return SysAllocStringLen(text, static_cast<UINT>(std::wcslen(text)));
}

void SysFreeString(BSTR text)
{
    // Steps back over the length to the pointer that malloc gave, so only strings from
    // SysAllocStringLen or SysAllocString may come here.
    if (text)
        std::free(text - 2);
}

UINT SysStringLen(BSTR text)
{
    if (!text)
        return 0;
    UINT length = 0;
    // The stored count is read rather than searching for a terminator, so zero characters inside
    // the text are counted.
    std::memcpy(&length, text - 2, sizeof(UINT));
    return length;
}

void VariantInit(VARIANT* value)
{
    if (!value)
        return;
    std::memset(value, 0, sizeof(VARIANT));
    value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value)
{
    if (!value)
        return E_INVALIDARG;
    if (value->vt == VT_BSTR)
        SysFreeString(value->bstrVal);
    else if (value->vt == VT_UNKNOWN && value->punkVal)
        value->punkVal->Release();
    // Resetting to VT_EMPTY keeps a second VariantClear from freeing the same string or releasing
    // the same object again.
    VariantInit(value);
    return S_OK;
}
