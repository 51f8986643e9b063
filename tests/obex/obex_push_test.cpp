// Pushing a file with ObexConnection through the platform's OBEX layer to real peers: Debian's
// obex_test as a receiver that is not ours, and stand-in peers that close, babble or fall silent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "platform/device.h"
#include "platform/message_box/message_box_script.h"
#include "platform/obex/obex_session.h"
#include "platform/testing/address_lookup.h"
#include "sending/ObexConnection.h"
#include "tests/obex/obex_peers.h"
#include "tests/support/headless_device.h"

namespace {

using namespace obex_test_support;

// A log that was never created reads as empty text, so this can be used in any failure message.
std::string LogText(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadHostFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The peers are expected to see only the part after the last backslash, "tmpmms.jpg", as the
// object's name.
constexpr const wchar_t* kWorkFile = L"\\Program Files\\Scrivelark\\tmpmms.jpg";

class ObexPushTest : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        std::filesystem::create_directories(platform::HostPathFromDevicePath(L"\\Program Files\\Scrivelark"));
        // A host path, unlike kWorkFile: obex_test runs with this folder as its working directory
        // and leaves both its log and the received file there.
        receiveFolder = device->Root() + "/received";
        std::filesystem::create_directories(receiveFolder);
    }
    void TearDown() override
    {
        // Some tests shorten the timeout to 300 or 2000 ms; putting it back keeps that from
        // reaching the next test.
        platform::obex::SetResponseTimeoutMs(10000);
        CoUninitialize();
        HeadlessDeviceTest::TearDown();
    }

    std::string receiveFolder;
};

struct PushCase {
    std::size_t size;
    const char* why;
};

class ObexPushToObexTest : public ObexPushTest, public ::testing::WithParamInterface<PushCase> {};

// The server has to come before the connection: its constructor may move this thread into a new
// network namespace, and a socket opened earlier would belong to the old one.
TEST_P(ObexPushToObexTest, TheReceiverGetsTheFileByteForByte)
{
    // obex_test has no other port than OBEX's 650. Where the test can have that port neither in
    // a network of its own nor as root, it fails saying so: a skip would pass without the peer.
    ObexTestServer server(receiveFolder);
    ASSERT_TRUE(server.Listening())
        << (InPrivateNetwork() || geteuid() == 0
                ? "obex_test did not start"
                : "obex_test cannot listen on port 650: run the test as root, or where it may make a "
                  "network namespace of its own (unshare), or with net.ipv4.ip_unprivileged_port_start "
                  "at most 650")
        << "; obex_test said:\n"
        << LogText(receiveFolder + "/obex_test.log");
    std::vector<std::uint8_t> sent = WriteDeviceFile(kWorkFile, GetParam().size);

    ObexConnection connection(BindAddress(L"127.0.0.1:650"));
    ASSERT_EQ(connection.Connect(), 0);
    EXPECT_EQ(connection.PutFile(kWorkFile), 0);
    // Ending the session here brings obex_test back to its prompt, where the "q" from Finish can
    // end it before the time limit.
    EXPECT_EQ(connection.Disconnect(), 0);
    // Once this returns obex_test is gone, so the file it wrote can no longer change while it is
    // compared.
    server.Finish();

    std::string received = receiveFolder + "/tmpmms.jpg";
    // Checked separately because ReadHostFile cannot tell a missing file from an empty one.
    ASSERT_TRUE(std::filesystem::exists(received)) << "no file named by the Name header; obex_test said:\n"
                                                   << LogText(receiveFolder + "/obex_test.log");
    EXPECT_TRUE(ReadHostFile(received) == sent) << "the received bytes differ";
    EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

// The sizes sit around a chunk of 5000 bytes: 12000 is 2 * 5000 + 2000, and 5 MiB is 5242880 =
// 1048 * 5000 + 2880, a long run that also ends in a short chunk.
INSTANTIATE_TEST_SUITE_P(Sizes, ObexPushToObexTest,
                         ::testing::Values(PushCase{5000, "exactly one chunk"},
                                           PushCase{10000, "a multiple of the chunk: the last write is empty"},
                                           PushCase{12000, "two chunks and a short one"},
                                           PushCase{5 * 1024 * 1024, "far more than a packet's worth"}));

TEST_F(ObexPushTest, AnEmptyFileGoesAsAnEmptyEndOfBody)
{
    // obex_test keeps no empty object (it takes it for a put without a body), so a stand-in peer
    // tells what arrived.
    std::unique_ptr<StandInPeer> peer = std::make_unique<StandInPeer>(StandInPeer::Behaviour::AcceptAll);
    WriteDeviceFile(kWorkFile, 0);
    {
        // The inner block ends the connection's life before the peer's totals are looked at.
        ObexConnection connection(BindAddress(peer->Address()));
        ASSERT_EQ(connection.Connect(), 0);
        EXPECT_EQ(connection.PutFile(kWorkFile), 0);
    }
    StandInPeer* done = peer.get();
    // Both checks are needed: zero body bytes alone would also fit a put that never carried an
    // end-of-body header.
    EXPECT_TRUE(done->SawEndOfBody());
    EXPECT_EQ(done->BodyBytes(), 0u);
    EXPECT_EQ(done->Name(), L"tmpmms.jpg");
}

TEST_F(ObexPushTest, APathWithoutABackslashIsAnnouncedWhole)
{
    StandInPeer peer(StandInPeer::Behaviour::AcceptAll);
    WriteDeviceFile(L"sketch.jpg", 12000);
    {
        ObexConnection connection(BindAddress(peer.Address()));
        ASSERT_EQ(connection.Connect(), 0);
        EXPECT_EQ(connection.PutFile(L"sketch.jpg"), 0);
    }
    EXPECT_EQ(peer.Name(), L"sketch.jpg");
    // The total is summed over all body and end-of-body headers, so it holds however the 12000
    // bytes were split into packets.
    EXPECT_EQ(peer.BodyBytes(), 12000u);
}

TEST_F(ObexPushTest, APeerThatClosesInTheMiddleOfThePutFailsIt)
{
    StandInPeer peer(StandInPeer::Behaviour::CloseMidPut);
    // The peer closes on the second put packet, so the file must need more than one. It announces
    // packets of up to 0x2000 = 8192 bytes, and 1 MiB is 128 times that.
    WriteDeviceFile(kWorkFile, 1024 * 1024);
    ObexConnection connection(BindAddress(peer.Address()));
    ASSERT_EQ(connection.Connect(), 0);
    EXPECT_EQ(connection.PutFile(kWorkFile), -1);
    // Disconnecting still reports success although the peer has already closed the link.
    EXPECT_EQ(connection.Disconnect(), 0);
}

TEST_F(ObexPushTest, APeerThatRefusesTheFinishedObjectFailsThePut)
{
    // Every byte was taken, but the peer did not keep the file: that is no file sent.
    StandInPeer peer(StandInPeer::Behaviour::RefuseAtEnd);
    // More than one 8192-byte packet, so the peer first answers "continue" and refuses only the
    // final packet.
    WriteDeviceFile(kWorkFile, 12000);
    // Declared after the peer and therefore destroyed first, while the peer's thread is still
    // there to answer.
    ObexConnection connection(BindAddress(peer.Address()));
    ASSERT_EQ(connection.Connect(), 0);
    EXPECT_EQ(connection.PutFile(kWorkFile), -1);
}

TEST_F(ObexPushTest, APeerThatAnswersGarbageFailsTheConnect)
{
    StandInPeer peer(StandInPeer::Behaviour::Garbage);
    // Limits the test's length should the device keep waiting for a proper response after the
    // garbage.
    platform::obex::SetResponseTimeoutMs(2000);
    ObexConnection connection(BindAddress(peer.Address()));
    EXPECT_EQ(connection.Connect(), -1);
    // Fatal on a mismatch, because the next lines index the first box.
    ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.text, L"Error IObexDevice::Connect()");
    EXPECT_EQ(platform::RecordedMessageBoxes()[0].request.caption, L"Debug");
}

TEST_F(ObexPushTest, APeerThatNeverAnswersFailsAfterTheBoundedWait)
{
    StandInPeer peer(StandInPeer::Behaviour::Silent);
    platform::obex::SetResponseTimeoutMs(300);
    ObexConnection connection(BindAddress(peer.Address()));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connection.Connect(), -1);
    auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the failure came from waiting and not from an immediate error; it
    // lies a little under the 300 ms timeout to allow for timer rounding.
    EXPECT_GE(waited, std::chrono::milliseconds(250));
    EXPECT_LT(waited, std::chrono::seconds(5)) << "the wait for the silent peer is not bounded";
}

TEST_F(ObexPushTest, APeerThatFallsSilentDuringThePutFailsItAfterTheBoundedWait)
{
    StandInPeer peer(StandInPeer::Behaviour::SilentOnPut);
    platform::obex::SetResponseTimeoutMs(300);
    WriteDeviceFile(kWorkFile, 1024 * 1024);
    ObexConnection connection(BindAddress(peer.Address()));
    ASSERT_EQ(connection.Connect(), 0);
    // Started after the connect, so that only the put is measured.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(connection.PutFile(kWorkFile), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // SilentOnPut withholds answers to put packets only; a disconnect request still gets a success
    // response.
    EXPECT_EQ(connection.Disconnect(), 0);
}

TEST_F(ObexPushTest, NoPeerAtTheAddressFailsTheConnect)
{
    unsigned short unused = 0;
    {
        // Borrows a port the kernel has just handed out; when the block ends the listener is
        // closed, so a connection to that port finds nobody listening.
        StandInPeer closed(StandInPeer::Behaviour::AcceptAll);
        unused = closed.Port();
    }
    ObexConnection connection(BindAddress(L"127.0.0.1:" + std::to_wstring(unused)));
    EXPECT_EQ(connection.Connect(), -1);
}

// A resolver that does not answer stands for a name server out of reach.
std::mutex g_resolverLock;
std::condition_variable g_resolverReleased;
// Guarded by g_resolverLock. The flag makes the release stick even if it comes before the resolver
// starts waiting, and lets the wait ignore spurious wake-ups.
bool g_resolverFree = false;

// Takes getaddrinfo's parameters but blocks until the test releases it, then reports a temporary
// failure and leaves the result pointer untouched.
int SilentResolver(const char*, const char*, const addrinfo*, addrinfo**)
{
    std::unique_lock guard(g_resolverLock);
    g_resolverReleased.wait(guard, [] { return g_resolverFree; });
    return EAI_AGAIN;
}

TEST_F(ObexPushTest, APeerNamedByAHostThatCannotBeLookedUpFailsAfterTheBoundedWait)
{
    platform::testing::SetAddressLookup(&SilentResolver);
    platform::obex::SetResponseTimeoutMs(300);
    // A name and not a numeric address, so that connecting has to go through the lookup.
    ObexConnection connection(BindAddress(L"phone.example:650"));
    auto start = std::chrono::steady_clock::now();
    // Nothing sets g_resolverFree before this returns, so Connect has to give up while the lookup
    // is still blocked.
    EXPECT_EQ(connection.Connect(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the lookup is not bounded";
    {
        std::lock_guard guard(g_resolverLock);
        // Set under the lock, so that a resolver between testing the flag and going to sleep
        // cannot miss the notification. This lets the blocked lookup come to an end.
        g_resolverFree = true;
    }
    g_resolverReleased.notify_all();
    platform::testing::SetAddressLookup(nullptr);
}

} // namespace
