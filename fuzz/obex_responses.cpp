// Fuzz target of the OBEX session over the responses a peer sends: the input is everything the
// peer says, in order, before it closes the link. The session connects, puts a 12000-byte object
// in the program's chunks and disconnects; whatever the peer said, each call must end (the link
// closes after the input, so no wait runs out) with a result the session documents.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/obex/obex_session.h"
#include "platform/win32_obex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 60000) // the peer's end holds it all before the session starts
        return 0;
    int link[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link) != 0)
        return 0;
    int buffer = 1 << 20;
    ::setsockopt(link[1], SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    ::setsockopt(link[0], SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    if (size && ::write(link[1], data, size) != static_cast<ssize_t>(size)) {
        ::close(link[0]);
        ::close(link[1]);
        return 0;
    }
    ::shutdown(link[1], SHUT_WR);

    auto allowed = [](HRESULT hr) {
        return hr == S_OK || hr == E_FAIL || hr == OBEX_E_DISCONNECTED || hr == OBEX_E_TIMEOUT || hr == OBEX_E_REFUSED;
    };
    {
        platform::obex::ObexSession session(link[0], 2000);
        if (!allowed(session.Connect({})))
            std::abort();
        std::vector<std::uint8_t> chunk(5000, 0x5A);
        HRESULT begun =
            session.BeginPut({platform::obex::NameHeader(L"tmpmms.jpg"), platform::obex::LengthHeader(12000)});
        if (!allowed(begun))
            std::abort();
        if (SUCCEEDED(begun)) {
            for (std::size_t piece : {5000, 5000, 2000})
                if (!allowed(session.WritePut(chunk.data(), piece)))
                    std::abort();
            if (!allowed(session.EndPut()))
                std::abort();
        }
        if (!allowed(session.Disconnect({})))
            std::abort();
    }
    ::close(link[1]);
    return 0;
}
