// Where the Bluetooth stand-in keeps its state in the device registry.
//
//   [HKEY_LOCAL_MACHINE\Comm\Bluetooth]
//   "RadioMode"=dword:00000001              0 off, 1 connectable, 2 discoverable (1 when missing)
//
//   [HKEY_LOCAL_MACHINE\Comm\Bluetooth\Neighbourhood\<any key name>]   one key per peer in range
//   "Name"=sz:"Phone"
//   "Address"=sz:"192.168.1.20:650"          host and TCP port ("[::1]:650" for IPv6; 650 when left out)
//   "ServiceUUID"=sz:"{00001105-0000-1000-8000-00805F9B34FB}"
//
// Every value of a peer's key is a property of its device: strings read as VT_BSTR, 32-bit values
// as VT_I4; other types cannot be read. A key that appears is a device arriving, a key that goes a
// device leaving, a changed value an update.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/registry/registry_store.h"
#include "platform/win32_types.h"

namespace platform::obex {

constexpr const wchar_t* kBluetoothKey = L"\\Comm\\Bluetooth";
constexpr const wchar_t* kNeighbourhoodKey = L"\\Comm\\Bluetooth\\Neighbourhood";
constexpr const wchar_t* kRadioModeValue = L"RadioMode";
constexpr unsigned short kDefaultObexPort = 650;

struct PeerValue {
    DWORD type = 0; // REG_SZ or REG_DWORD
    std::wstring text;
    DWORD number = 0;
    bool operator==(const PeerValue&) const = default;
};
using PeerProperties = std::map<std::wstring, PeerValue, NoCaseLess>;

// The peers listed now, by key name.
std::map<std::wstring, PeerProperties> ReadNeighbourhood();

// "host:port", "[v6 host]:port" or "host" -> host and port; false when it cannot be read.
bool ParsePeerAddress(const std::wstring& address, std::string& host, unsigned short& port);

} // namespace platform::obex
