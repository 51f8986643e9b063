// The neighbourhood and the radio mode, read from and written to the device registry.
#include "platform/obex/obex_registry.h"

#include <cstring>
#include <cwctype>

#include "platform/win32_obex.h"
#include "platform/win32_registry.h"

namespace platform::obex {
namespace {

// Asks for the value twice: once with no buffer to learn its size, then for the data. It returns
// false for a type or size it cannot represent, and ReadNeighbourhood then leaves that value out.
bool ReadValue(HKEY key, const std::wstring& name, PeerValue& value)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The extra wchar_t stays zero and keeps the buffer non-empty even for a value of size 0.
    std::vector<BYTE> data(size + sizeof(wchar_t));
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return false;
    value.type = type;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Both string types are stored as REG_SZ, so PeerValue's comparison sees no change when
        // only the string type differs.
        value.type = REG_SZ;
        // The size is in bytes, so the division drops a trailing partial character.
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        // Cuts at the first terminator; without one, find gives npos and substr keeps the whole
        // text.
        value.text = text.substr(0, text.find(L'\0'));
        return true;
    }
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        std::memcpy(&value.number, data.data(), sizeof(DWORD));
        return true;
    }
    return false;
}

} // namespace

// Builds a fresh snapshot on each call and keeps no key open afterwards. A neighbourhood key that
// cannot be opened gives an empty map, the same as no peers.
std::map<std::wstring, PeerProperties> ReadNeighbourhood()
{
    std::map<std::wstring, PeerProperties> peers;
    HKEY neighbourhood = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kNeighbourhoodKey, 0, KEY_READ, &neighbourhood) != ERROR_SUCCESS)
        return peers;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        // Set again on every pass, because the call overwrites it with the length of the name it
        // found.
        DWORD length = 256;
        if (RegEnumKeyExW(neighbourhood, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY peer = nullptr;
        if (RegOpenKeyExW(neighbourhood, name, 0, KEY_READ, &peer) != ERROR_SUCCESS)
            continue;
        // Creates the entry before any value is read, so a peer without readable values is still
        // listed, with empty properties.
        PeerProperties& properties = peers[name];
        for (DWORD valueIndex = 0;; ++valueIndex) {
            wchar_t valueName[256];
            DWORD valueLength = 256;
            if (RegEnumValueW(peer, valueIndex, valueName, &valueLength, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            PeerValue value;
            if (ReadValue(peer, valueName, value))
                properties[valueName] = value;
        }
        RegCloseKey(peer);
    }
    RegCloseKey(neighbourhood);
    return peers;
}

// Use host and port only after true: a failure can leave host partly filled, or port at its
// default.
bool ParsePeerAddress(const std::wstring& address, std::string& host, unsigned short& port)
{
    std::wstring hostPart = address;
    std::wstring portPart;
    if (!address.empty() && address[0] == L'[') {
        size_t close = address.find(L']');
        if (close == std::wstring::npos)
            return false;
        // For "[::1]:650" close is 4, so the host is the 3 characters "::1" and the port text
        // starts at index 6.
        hostPart = address.substr(1, close - 1);
        if (close + 1 < address.size()) {
            if (address[close + 1] != L':')
                return false;
            portPart = address.substr(close + 2);
        }
    } else if (size_t colon = address.find(L':'); colon != std::wstring::npos) {
        if (address.find(L':', colon + 1) != std::wstring::npos)
            return false; // a bare IPv6 address needs its brackets
        hostPart = address.substr(0, colon);
        portPart = address.substr(colon + 1);
    }
    if (hostPart.empty())
        return false;
    host.clear();
    for (wchar_t c : hostPart) {
        // Only printable ASCII without the space passes, so the narrowing cast below loses
        // nothing.
        if (c <= 0x20 || c >= 0x7F)
            return false;
        host.push_back(static_cast<char>(c));
    }
    port = kDefaultObexPort;
    // The check for a final colon makes "host:" fail instead of quietly getting the default port.
    if (!portPart.empty() || address.back() == L':') {
        // Five digits give at most 99999, so the sum below cannot overflow; 65536 to 99999 are
        // rejected after the loop.
        if (portPart.empty() || portPart.size() > 5)
            return false;
        unsigned value = 0;
        for (wchar_t c : portPart) {
            if (!std::iswdigit(c))
                return false;
            value = value * 10 + static_cast<unsigned>(c - L'0');
        }
        if (value == 0 || value > 65535)
            return false;
        port = static_cast<unsigned short>(value);
    }
    return true;
}

} // namespace platform::obex

// Only a null pointer fails. A missing key, or a value that is missing, of another type or above
// BTH_DISCOVERABLE, reports BTH_CONNECTABLE with success.
int BthGetMode(DWORD* mode)
{
    if (!mode)
        return ERROR_INVALID_PARAMETER;
    *mode = BTH_CONNECTABLE;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, platform::obex::kBluetoothKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, platform::obex::kRadioModeValue, nullptr, &type, reinterpret_cast<BYTE*>(&value),
                         &size) == ERROR_SUCCESS &&
        type == REG_DWORD && value <= BTH_DISCOVERABLE)
        *mode = value;
    RegCloseKey(key);
    return ERROR_SUCCESS;
}

int BthSetMode(DWORD mode)
{
    if (mode > BTH_DISCOVERABLE)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    // Creates the key when it is missing, so a mode can be set before anything else has written
    // there.
    LONG result = RegCreateKeyExW(HKEY_LOCAL_MACHINE, platform::obex::kBluetoothKey, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegSetValueExW(key, platform::obex::kRadioModeValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode),
                            sizeof(mode));
    RegCloseKey(key);
    return result;
}
