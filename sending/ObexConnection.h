// One bound OBEX device: connect, push one file, disconnect. Made by ObexSender::ChooseDevice and
// deleted by whoever sent with it.
#pragma once

#include "platform/win32.h"

class ObexConnection {
public:
    // Takes over the one reference to the device.
    explicit ObexConnection(IObexDevice* device);
    ~ObexConnection();
    ObexConnection(const ObexConnection&) = delete;
    ObexConnection& operator=(const ObexConnection&) = delete;

    // 0 when connected, -1 otherwise.
    int Connect();
    // Pushes the file announced by its name and length, its bytes in pieces of kChunkSize; 0 when
    // the device took the whole file, -1 otherwise.
    int PutFile(const wchar_t* path);
    // Always 0.
    int Disconnect();

    static constexpr DWORD kChunkSize = 5000;

private:
    IObexDevice* m_device;
    IHeaderCollection* m_connectHeaders = nullptr;
};
