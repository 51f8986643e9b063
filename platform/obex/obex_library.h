// libopenobex, opened on first use: only a Bluetooth send needs it, and it brings libusb and
// libudev with it, which every start would otherwise load. The table holds the library's own
// functions, called as they are.
#pragma once

#include <openobex/obex.h>

namespace platform::obex {

struct ObexLibrary {
    decltype(&::OBEX_Init) Init = nullptr;
    decltype(&::OBEX_Cleanup) Cleanup = nullptr;
    decltype(&::OBEX_SetUserData) SetUserData = nullptr;
    decltype(&::OBEX_GetUserData) GetUserData = nullptr;
    decltype(&::OBEX_RegisterCTransport) RegisterCTransport = nullptr;
    decltype(&::OBEX_SetTransportMTU) SetTransportMTU = nullptr;
    decltype(&::OBEX_TransportConnect) TransportConnect = nullptr;
    decltype(&::OBEX_SetTimeout) SetTimeout = nullptr;
    decltype(&::OBEX_Work) Work = nullptr;
    decltype(&::OBEX_Request) Request = nullptr;
    decltype(&::OBEX_CancelRequest) CancelRequest = nullptr;
    decltype(&::OBEX_ObjectNew) ObjectNew = nullptr;
    decltype(&::OBEX_ObjectDelete) ObjectDelete = nullptr;
    decltype(&::OBEX_ObjectAddHeader) ObjectAddHeader = nullptr;
    decltype(&::OBEX_ObjectGetNextHeader) ObjectGetNextHeader = nullptr;
};

// The installed library, opened on the first call and kept for the life of the process; nullptr
// when it cannot be opened or lacks a function (said once on stderr).
const ObexLibrary* LoadObexLibrary();

// Opens the library of that file name into *table and keeps it loaded; false, with the reason on
// stderr, when it cannot be opened or lacks a function.
bool OpenObexLibrary(const char* fileName, ObexLibrary* table);

} // namespace platform::obex
