// libopenobex is opened when the first session needs it: a session without it fails cleanly, the
// way a session the library cannot make fails, and lets go of its link.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/obex/obex_library.h"
#include "platform/obex/obex_session.h"
#include "platform/win32_obex.h"

namespace {

using platform::obex::ObexLibrary;
using platform::obex::ObexSession;

TEST(ObexLibraryTest, TheInstalledLibraryOpensWithEveryFunction)
{
    const ObexLibrary* library = platform::obex::LoadObexLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library, platform::obex::LoadObexLibrary()); // opened once
    for (void* function :
         {reinterpret_cast<void*>(library->Init), reinterpret_cast<void*>(library->Cleanup),
          reinterpret_cast<void*>(library->SetUserData), reinterpret_cast<void*>(library->GetUserData),
          reinterpret_cast<void*>(library->RegisterCTransport), reinterpret_cast<void*>(library->SetTransportMTU),
          reinterpret_cast<void*>(library->TransportConnect), reinterpret_cast<void*>(library->SetTimeout),
          reinterpret_cast<void*>(library->Work), reinterpret_cast<void*>(library->Request),
          reinterpret_cast<void*>(library->CancelRequest), reinterpret_cast<void*>(library->ObjectNew),
          reinterpret_cast<void*>(library->ObjectDelete), reinterpret_cast<void*>(library->ObjectAddHeader),
          reinterpret_cast<void*>(library->ObjectGetNextHeader)})
        EXPECT_NE(function, nullptr);
}

struct UnusableLibraryCase {
    const char* fileName;
    const char* said; // the start of what stderr is told
};

class UnusableObexLibrary : public ::testing::TestWithParam<UnusableLibraryCase> {};

TEST_P(UnusableObexLibrary, LeavesNoFunctionBehindAndSaysWhy)
{
    ObexLibrary table;
    table.Init = platform::obex::LoadObexLibrary()->Init; // left over from an earlier use
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::obex::OpenObexLibrary(GetParam().fileName, &table));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind(GetParam().said, 0), 0u) << said;
    EXPECT_EQ(table.Init, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, UnusableObexLibrary,
    ::testing::Values(UnusableLibraryCase{"libopenobex-not-installed.so.2",
                                          "scrivelark: cannot load the OBEX library: libopenobex-not-installed.so.2"},
                      // Installed, but another library: the first function it lacks is named.
                      UnusableLibraryCase{"libz.so.1", "scrivelark: the OBEX library lacks OBEX_Init"}));

TEST(ObexLibraryTest, ASessionWithoutTheLibraryFailsEveryCallAndClosesItsLink)
{
    int link[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, link), 0);
    {
        ObexSession session(link[0], 1000, nullptr);
        EXPECT_TRUE(session.Broken());
        EXPECT_EQ(session.Connect({}), E_OUTOFMEMORY);
        EXPECT_EQ(session.BeginPut({platform::obex::NameHeader(L"a.jpg")}), E_OUTOFMEMORY);
        const std::uint8_t byte = 0;
        EXPECT_EQ(session.WritePut(&byte, 1), E_OUTOFMEMORY);
        EXPECT_EQ(session.EndPut(), E_OUTOFMEMORY);
        EXPECT_EQ(session.Disconnect({}), E_OUTOFMEMORY);
    }
    char got = 0;
    EXPECT_EQ(::read(link[1], &got, 1), 0); // the session's end is closed, nothing was sent
    ::close(link[1]);
}

} // namespace
