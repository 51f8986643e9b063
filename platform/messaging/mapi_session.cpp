// The messaging session, its store table and its stores, over the store folders of the device.
//
// Buffers handed to the caller are single blocks of the C heap: a property array and the strings,
// GUIDs and bytes it points to are laid out in one allocation, so MAPIFreeBuffer frees all of it.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/messaging/message_stores.h"
#include "platform/text/utf8.h"
#include "platform/win32_mapi.h"

namespace platform {
namespace {

// Successful MAPIInitialize calls not yet matched by MAPIUninitialize; MAPILogonEx refuses a
// session while it is zero.
int g_initializeCount = 0;

// The reference count every object of the session shares.
template <typename Interface>
class Counted : public Interface {
public:
    // The caller receives the object itself with one more reference, which it must give back
    // through Release.
    HRESULT QueryInterface(REFIID, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_references; }
    // The new count is kept in a local because the object's members are gone once it has deleted
    // itself.
    ULONG Release() override
    {
        ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~Counted() = default;

private:
    // Starts at one: the reference that `new` creates belongs to the caller who is handed the
    // object, so no AddRef follows a `new`.
    std::atomic<ULONG> m_references{1};
};

// Lays out one block: the fixed part first, then pieces appended at 8-byte boundaries.
class BlockBuilder {
public:
    explicit BlockBuilder(std::size_t fixed) : m_size(Align(fixed)) {}
    // Returns an offset, not a pointer, because the block is allocated only after all pieces are
    // reserved and Size is final.
    std::size_t Reserve(std::size_t bytes)
    {
        std::size_t at = m_size;
        m_size += Align(bytes);
        return at;
    }
    std::size_t Size() const { return m_size; }

private:
    // Rounds up to a multiple of 8, so 13 becomes 16 and 16 stays 16. Every offset is then aligned
    // for the structures and strings placed there.
    static std::size_t Align(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
    std::size_t m_size;
};

// A store's folder is a host name: its id keeps the name's bytes.
std::string EntryIdBytes(const std::wstring& folder)
{
    std::string name;
    HostNameFromWide(folder, name);
    return std::string(4, '\0') + name;
}

// One row: the store's entry id as the only column.
LPSPropValue EntryIdRow(const std::wstring& folder)
{
    std::string id = EntryIdBytes(folder);
    BlockBuilder layout(sizeof(SPropValue));
    std::size_t bytesAt = layout.Reserve(id.size());
    auto* block = static_cast<BYTE*>(std::calloc(1, layout.Size()));
    if (!block)
        return nullptr;
    auto* value = reinterpret_cast<SPropValue*>(block);
    value->ulPropTag = PR_ENTRYID;
    value->Value.bin.cb = static_cast<ULONG>(id.size());
    value->Value.bin.lpb = block + bytesAt;
    std::memcpy(block + bytesAt, id.data(), id.size());
    return value;
}

// A forward-only cursor over a copy of the store list taken when the table was made; later changes
// to the folders do not show in it.
class StoreTable final : public Counted<IMAPITable> {
public:
    explicit StoreTable(std::vector<MessageStoreRecord> stores) : m_stores(std::move(stores)) {}

    HRESULT QueryRows(LONG rowCount, ULONG, LPSRowSet* rows) override
    {
        if (!rows || rowCount < 0)
            return E_INVALIDARG;
        // The count is cut to what is left. With three stores and requests for two rows,
        // successive calls give 2, 1 and then 0 rows, the last still with S_OK and an empty set.
        std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(rowCount), m_stores.size() - m_position);
        // Room for at least one row is kept even when the count is zero, so the block covers a
        // whole SRowSet.
        std::size_t bytes = offsetof(SRowSet, aRow) + std::max<std::size_t>(count, 1) * sizeof(SRow);
        auto* set = static_cast<SRowSet*>(std::calloc(1, bytes));
        if (!set)
            return E_OUTOFMEMORY;
        for (std::size_t i = 0; i < count; ++i) {
            SRow& row = set->aRow[i];
            row.lpProps = EntryIdRow(m_stores[m_position + i].folder);
            if (!row.lpProps) {
                // FreeProws goes by cRows, so it is set to the rows filled so far; the failed one
                // holds nothing to free.
                set->cRows = static_cast<ULONG>(i);
                FreeProws(set);
                return E_OUTOFMEMORY;
            }
            row.cValues = 1;
        }
        set->cRows = static_cast<ULONG>(count);
        // The position moves only after every row is built, so a call that ran out of memory can
        // be repeated without losing rows.
        m_position += count;
        *rows = set;
        return S_OK;
    }

private:
    std::vector<MessageStoreRecord> m_stores;
    std::size_t m_position = 0;
};

class MessageStore final : public Counted<IMsgStore> {
public:
    explicit MessageStore(MessageStoreRecord record) : m_record(std::move(record)) {}

    // Values come back in the order of the tags, one for each, found or not. The first pass
    // reserves space for the strings and GUIDs behind the value array, the second fills both. The
    // two passes must choose the same branch for a tag, or an offset would stay 0 and the copy
    // would land on the array itself.
    HRESULT GetProps(LPSPropTagArray tags, ULONG, ULONG* count, LPSPropValue* values) override
    {
        if (!tags || !count || !values)
            return E_INVALIDARG;
        ULONG n = tags->cValues;
        // First the layout, then the copy into one block.
        BlockBuilder layout(sizeof(SPropValue) * std::max<ULONG>(n, 1));
        std::vector<std::size_t> at(n, 0);
        std::vector<std::wstring> texts(n);
        bool missing = false;
        for (ULONG i = 0; i < n; ++i) {
            ULONG tag = tags->aulPropTag[i];
            if (const std::wstring* text = Text(tag)) {
                texts[i] = *text;
                // One character more than the text, for the closing zero that the second pass
                // copies along.
                at[i] = layout.Reserve((text->size() + 1) * sizeof(wchar_t));
            } else if (tag == kGuidTag && m_record.guid) {
                at[i] = layout.Reserve(sizeof(GUID));
            } else {
                missing = true;
            }
        }
        auto* block = static_cast<BYTE*>(std::calloc(1, layout.Size()));
        if (!block)
            return E_OUTOFMEMORY;
        auto* props = reinterpret_cast<SPropValue*>(block);
        for (ULONG i = 0; i < n; ++i) {
            ULONG tag = tags->aulPropTag[i];
            SPropValue& value = props[i];
            if (Text(tag)) {
                value.ulPropTag = tag;
                value.Value.lpszW = reinterpret_cast<LPWSTR>(block + at[i]);
                std::memcpy(value.Value.lpszW, texts[i].c_str(), (texts[i].size() + 1) * sizeof(wchar_t));
            } else if (tag == kGuidTag && m_record.guid) {
                value.ulPropTag = tag;
                value.Value.lpguid = reinterpret_cast<GUID*>(block + at[i]);
                *value.Value.lpguid = *m_record.guid;
            } else {
                // A property the store lacks keeps its id but takes the type PT_ERROR, with the
                // reason as its value. The call as a whole then returns MAPI_W_ERRORS_RETURNED, a
                // success code, so callers must look at each tag before using its value.
                value.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tag));
                value.Value.err = MAPI_E_NOT_FOUND;
            }
        }
        *count = n;
        *values = props;
        return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
    }

private:
    static constexpr ULONG kTransportTag = PROP_TAG(PT_UNICODE, 0x8117);
    static constexpr ULONG kGuidTag = PROP_TAG(PT_CLSID, 0x8113);

    // The stored text for a tag, or null when the tag is not a text property or the record has no
    // such value. The pointer leads into m_record and lives as long as the store object.
    const std::wstring* Text(ULONG tag) const
    {
        if (tag == PR_DISPLAY_NAME_W && m_record.displayName)
            return &*m_record.displayName;
        if (tag == kTransportTag && m_record.transport)
            return &*m_record.transport;
        return nullptr;
    }

    MessageStoreRecord m_record;
};

class Session final : public Counted<IMAPISession> {
public:
    HRESULT GetMsgStoresTable(ULONG, IMAPITable** table) override
    {
        if (!table)
            return E_INVALIDARG;
        *table = new StoreTable(ListMessageStores());
        return S_OK;
    }

    // The reverse of EntryIdBytes: the bytes after the first four are the host name of the store's
    // folder. An id of exactly four bytes gives an empty name, which FindMessageStore turns down,
    // so the result is MAPI_E_NOT_FOUND. The record is read from disk anew at each opening.
    HRESULT OpenMsgStore(ULONG_PTR, ULONG entryIdSize, LPENTRYID entryId, const IID*, ULONG, IMsgStore** store) override
    {
        if (!store || !entryId || entryIdSize < 4)
            return MAPI_E_INVALID_ENTRYID;
        std::string name(reinterpret_cast<const char*>(entryId->ab), entryIdSize - 4);
        std::optional<MessageStoreRecord> record = FindMessageStore(WideFromHostName(name));
        if (!record)
            return MAPI_E_NOT_FOUND;
        *store = new MessageStore(std::move(*record));
        return S_OK;
    }

    HRESULT Logoff(ULONG_PTR, ULONG, ULONG) override { return S_OK; }
};

} // namespace
} // namespace platform

// A failed call is not counted, so it needs no matching MAPIUninitialize.
HRESULT MAPIInitialize(LPVOID)
{
    if (platform::CurrentMessagingOutage().initializeFails)
        return E_FAIL;
    ++platform::g_initializeCount;
    return S_OK;
}

void MAPIUninitialize()
{
    // A surplus call leaves the count at zero; below zero, a later MAPIInitialize could not bring
    // it back to a usable value.
    if (platform::g_initializeCount > 0)
        --platform::g_initializeCount;
}

// The output is cleared before the other checks, so a caller sees null after each later failure.
// The initialise count is tested before the outage setting, so an uninitialised caller gets that
// error even while logons are set to fail.
HRESULT MAPILogonEx(ULONG_PTR, LPWSTR, LPWSTR, FLAGS, IMAPISession** session)
{
    if (!session)
        return E_INVALIDARG;
    *session = nullptr;
    if (platform::g_initializeCount == 0)
        return MAPI_E_NOT_INITIALIZED;
    if (platform::CurrentMessagingOutage().logonFails)
        return MAPI_E_LOGON_FAILED;
    *session = new platform::Session;
    return S_OK;
}

// Takes the start of a block from the C heap, not a pointer into one; null is allowed, as for
// free.
ULONG MAPIFreeBuffer(LPVOID buffer)
{
    std::free(buffer);
    return 0;
}

// Each row's properties are a block of their own, so they go first, while the set that holds their
// pointers still exists.
void FreeProws(LPSRowSet rows)
{
    if (!rows)
        return;
    for (ULONG i = 0; i < rows->cRows; ++i)
        MAPIFreeBuffer(rows->aRow[i].lpProps);
    std::free(rows);
}
