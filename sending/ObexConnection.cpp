// The OBEX put as the program performs it: Name and Length headers, then the file's bytes streamed
// through one buffer.
#include "sending/ObexConnection.h"

#include <cwchar>

// The reference is taken over without AddRef, and the destructor releases it.
ObexConnection::ObexConnection(IObexDevice* device) : m_device(device) {}

ObexConnection::~ObexConnection()
{
    // Disconnecting needs the device, so it comes before the release.
    if (m_device) {
        Disconnect();
        m_device->Release();
    }
}

int ObexConnection::Connect()
{
    if (!m_device)
        return -1;
    // The collection is kept in a member because Disconnect hands the same one back to the device;
    // its being set is also what makes Disconnect act.
    HRESULT hr = CoCreateInstance(CLSID_HeaderCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IHeaderCollection,
                                  reinterpret_cast<void**>(&m_connectHeaders));
    if (FAILED(hr) || !m_connectHeaders)
        return -1;
    if (FAILED(m_device->Connect(nullptr, 0, m_connectHeaders))) {
        MessageBoxW(nullptr, L"Error IObexDevice::Connect()", L"Debug", MB_OK);
        return -1;
    }
    return 0;
}

int ObexConnection::PutFile(const wchar_t* path)
{
    // Share mode 0 keeps others from opening the file while it is sent, so the length announced in
    // the header stays true.
    HANDLE file = CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD size = 0;
    if (GetFileInformationByHandle(file, &info))
        size = info.nFileSizeLow;

    IHeaderCollection* headers = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_HeaderCollection, nullptr, CLSCTX_INPROC_SERVER, IID_IHeaderCollection,
                                  reinterpret_cast<void**>(&headers));
    // The device is given the bare file name: "\Temp\a.png" is announced as "a.png", and a path
    // without a backslash is used whole.
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    const wchar_t* name = slash ? slash + 1 : path;

    IStream* stream = nullptr;
    if (SUCCEEDED(hr) && headers) {
        hr = headers->AddName(name);
        if (SUCCEEDED(hr))
            hr = headers->AddLength(size);
        if (SUCCEEDED(hr))
            hr = m_device->Put(headers, &stream);
    }

    DWORD written = 0;
    bool committed = false;
    if (stream) {
        BYTE buffer[kChunkSize];
        for (;;) {
            DWORD read = 0;
            if (!ReadFile(file, buffer, kChunkSize, &read, nullptr))
                break;
            ULONG took = 0;
            // A read shorter than the buffer marks the end. 12000 bytes go as 5000, 5000 and 2000;
            // 10000 bytes go as 5000 and 5000, then an empty piece that ends the loop.
            HRESULT wrote = stream->Write(buffer, read, &took);
            written += took;
            if (FAILED(wrote) || read < kChunkSize)
                break;
        }
        // The device's answer to the end of the object says whether it kept the file; bytes that
        // left without it are not a file sent.
        committed = SUCCEEDED(stream->Commit(STGC_DEFAULT));
        stream->Release();
    }
    CloseHandle(file);
    if (headers)
        headers->Release();
    // A failed read or a partly taken piece also ends up here, as a count that differs from the
    // announced size, and so gives -1.
    return committed && written == size ? 0 : -1;
}

int ObexConnection::Disconnect()
{
    // Clearing the pointer makes a second call harmless, so the destructor may follow an explicit
    // Disconnect.
    if (m_device && m_connectHeaders) {
        m_device->Disconnect(m_connectHeaders);
        m_connectHeaders->Release();
        m_connectHeaders = nullptr;
    }
    return 0;
}
