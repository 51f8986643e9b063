/*
 * Wraps one registry handle that is null until Open or Create succeeds. Both drop any earlier
 * handle first, so an object can be reopened and a failed attempt leaves it closed. The two
 * readers return false while it is closed, and the root handle is used but never closed here.
 */
#include "lib/reg_key.h"

#include <cstdlib>

RegKey::RegKey(HKEY root, const wchar_t* path) : root(root), key(nullptr), path(path ? path : L"") {}

RegKey::~RegKey() { Close(); }

void RegKey::Close()
{
    if (key) {
        RegCloseKey(key);
        key = nullptr;
    }
}

bool RegKey::Open()
{
    Close();
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &opened) != ERROR_SUCCESS)
        return false;
    key = opened;
    return true;
}

bool RegKey::Create()
{
    Close();
    HKEY created = nullptr;
    DWORD disposition = 0;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, &disposition) !=
        ERROR_SUCCESS)
        return false;
    key = created;
    return true;
}

bool RegKey::EnumSubKey(int index, std::wstring& name)
{
    name.clear();
    if (!key)
        return false;
    wchar_t buffer[256];
    // Counted in characters, terminator included; a key name has at most 255.
    DWORD length = 256;
    // An index past the last sub-key fails too, so a caller can count up from 0 until false.
    if (RegEnumKeyExW(key, static_cast<DWORD>(index), buffer, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return false;
    name = buffer;
    return true;
}

bool RegKey::QueryString(const wchar_t* valueName, std::wstring& text)
{
    if (!key)
        return false;
    // The first try holds 128 characters, terminator included (256 bytes of 16-bit text).
    DWORD size = 128 * sizeof(wchar_t);
    for (;;) {
        // One spare zero character ends a value whose data carries no terminator of its own.
        auto* buffer = static_cast<BYTE*>(std::calloc(size + sizeof(wchar_t), 1));
        if (!buffer)
            return false;
        // Set anew each turn, because the query overwrites it with the byte count of the data.
        DWORD got = size;
        LONG result = RegQueryValueExW(key, valueName, nullptr, nullptr, buffer, &got);
        if (result == ERROR_SUCCESS) {
            const auto* chars = reinterpret_cast<const wchar_t*>(buffer);
            size_t count = got / sizeof(wchar_t);
            size_t length = 0;
            while (length < count && chars[length])
                ++length;
            text.assign(chars, length);
            std::free(buffer);
            return true;
        }
        std::free(buffer);
        // Retries only when a larger size is reported, so each turn grows the buffer: 600 bytes of
        // data fail at 256, then fit at 600. On failure text keeps its old content.
        if (result != ERROR_MORE_DATA || got <= size)
            return false;
        size = got;
    }
}
