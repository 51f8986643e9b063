/*
 * Drives NetSocket against real loopback sockets, with client and listener in the same process.
 * Winsock is started before each fixture test and cleaned up after it. Most tests first get a
 * system-chosen port from Listen and then connect to it. Outcomes are read from three places: the
 * return value, the last debug text, and the blocking mode of the host's descriptor. The timing
 * tests use wide margins, so that a slow or coarse timer does not fail them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "lib/net_socket.h"
#include "lib/nobug.h"
#include "platform/net/host_sockets.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds are truncated, and the callers' lower bounds sit below the requested waits, such as
// 150 for a time-out of 200.
int Elapsed(Clock::time_point since)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Winsock has no call that reports the blocking mode, so the flag is read from the host descriptor
// behind the handle.
bool IsBlocking(const NetSocket& socket)
{
    return (::fcntl(platform::net::HostDescriptor(socket.Handle()), F_GETFL) & O_NONBLOCK) == 0;
}

const unsigned char kLoopback[4] = {127, 0, 0, 1};

// An ASSERT that fails in SetUp skips the test body, so no test runs its socket calls after a
// failed Startup.
class NetSocketTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(NetSocket::Startup(0x0202), 0); }
    void TearDown() override { NetSocket::Cleanup(); }

    // A listener on 127.0.0.1 with a port of the system's choosing.
    int Listen(NetSocket& listener, int backlog)
    {
        // Fatal assertions need a function returning void, so this helper uses EXPECT and carries
        // on after a failure. If the address cannot be read, the zeroed structure gives port 0.
        EXPECT_TRUE(listener.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
        EXPECT_TRUE(listener.Bind(0, L"127.0.0.1"));
        EXPECT_EQ(listener.Listen(backlog), 0);
        sockaddr_in local{};
        int length = sizeof local;
        // Binding to port 0 lets the system pick a free port, which can be learnt only by asking
        // the bound socket. It comes in network byte order.
        getsockname(listener.Handle(), reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }
};

// Acceptance is a matter of shape: the cases allow up to three dots and three digits in a run. A
// true result therefore does not prove a complete address, as the empty text and "1.2.3" show.
TEST(IsDottedQuad, AcceptsDigitsAndDotsOnly)
{
    struct Case {
        const wchar_t* text;
        bool accepted;
    } cases[] = {
        {L"127.0.0.1", true}, {L"255.255.255.255", true}, {L"1..2", true},        // empty runs pass
        {L"", true},          {L"1.2.3", true},           {L"1234.1.1.1", false}, // a run of four digits
        {L"1.2.3.4.", false},                                                     // a fourth dot
        {L"1.2.3.a", false},  {L"localhost", false},      {L" 1.2.3.4", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDottedQuad(c.text), c.accepted) << c.text;
}

TEST_F(NetSocketTest, BindWithoutASocketIsRefused)
{
    NetSocket socket;
    EXPECT_FALSE(socket.Bind(0, L"127.0.0.1"));
    EXPECT_STREQ(LastDebugText(), L"Invalid Socket\n");
}

TEST_F(NetSocketTest, ConnectSendAndReceiveOnLoopback)
{
    NetSocket listener;
    int port = Listen(listener, 4);
    NetSocket client;
    ASSERT_TRUE(client.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    // The system completes the handshake into the listener's queue, so a single thread can connect
    // first and accept afterwards.
    ASSERT_EQ(client.ConnectHost(L"127.0.0.1", port, 2000), 0);
    EXPECT_STREQ(LastDebugText(), L"Connect Okay");
    // The socket must come back in blocking mode after a connect with a time-out, because the
    // plain Recv further down relies on waiting for its data.
    EXPECT_TRUE(IsBlocking(client));

    NetSocket server;
    sockaddr_in from{};
    int length = sizeof from;
    ASSERT_TRUE(listener.Accept(server, reinterpret_cast<sockaddr*>(&from), &length));
    EXPECT_EQ(from.sin_addr.s_addr, inet_addr("127.0.0.1"));

    EXPECT_EQ(client.SendText("hello", 1000), 5);
    // Waiting first matters: the byte count is only meaningful once the data has arrived at the
    // server's side.
    EXPECT_EQ(server.WaitReadable(1000), 1);
    EXPECT_EQ(server.BytesAvailable(), 5);
    char buffer[16] = {};
    EXPECT_EQ(server.RecvTimeout(buffer, sizeof buffer, 1000), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");

    int sent = 0, received = 0;
    // Send and Recv return a status, 0 for success, and pass the count through the last argument;
    // SendText and RecvTimeout return the count itself.
    EXPECT_EQ(server.Send("back", 4, sent), 0);
    EXPECT_EQ(sent, 4);
    EXPECT_EQ(client.Recv(buffer, sizeof buffer, received), 0);
    EXPECT_EQ(received, 4);
    EXPECT_EQ(client.WaitWritable(100), 1);

    std::wstring peer;
    int peerPort = 0;
    EXPECT_EQ(client.GetPeer(peer, peerPort), 0);
    EXPECT_EQ(peer, L"127.0.0.1");
    EXPECT_EQ(peerPort, port);
    EXPECT_EQ(client.SetKeepAlive(true), 0);

    // After the peer shuts down its side, the read gives 0 bytes.
    EXPECT_EQ(server.Shutdown(SD_SEND), 0);
    EXPECT_EQ(client.Recv(buffer, sizeof buffer, received), 0);
    EXPECT_EQ(received, 0);
}

TEST_F(NetSocketTest, ReceiveTimesOutAndMinusOneWaitsWithoutLimit)
{
    NetSocket listener;
    int port = Listen(listener, 4);
    NetSocket client, server;
    ASSERT_TRUE(client.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    ASSERT_EQ(client.ConnectAddress(kLoopback, port, 2000), 0);
    ASSERT_TRUE(listener.Accept(server, nullptr, nullptr));

    char buffer[8];
    auto start = Clock::now();
    // Counts and errors share one return value, so the error code comes back negated while the
    // debug text shows it as 10060.
    EXPECT_EQ(client.RecvTimeout(buffer, sizeof buffer, 200), -WSAETIMEDOUT);
    EXPECT_GE(Elapsed(start), 150);
    EXPECT_STREQ(LastDebugText(), L"Error recv() 10060");

    // -1 means no time-out: the data arriving later than any short time-out is still read.
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        int sent = 0;
        server.Send("late", 4, sent);
    });
    start = Clock::now();
    // Only EXPECT is used until the join: leaving the test early would destroy a joinable thread,
    // which terminates the process.
    EXPECT_EQ(client.RecvTimeout(buffer, sizeof buffer, -1), 4);
    EXPECT_GE(Elapsed(start), 300);
    late.join();
}

// A listener whose queue is full drops new connection requests, so the connect can only time out;
// nothing leaves the machine.
TEST_F(NetSocketTest, ConnectThatTimesOutLeavesTheSocketBlocking)
{
    NetSocket listener;
    int port = Listen(listener, 0);
    std::vector<std::unique_ptr<NetSocket>> fillers;
    // The fillers do not block, so each connect returns at once, whether its request is queued or
    // still pending; the results do not matter. The vector keeps the sockets open, and so the
    // queue full, until the test ends.
    for (int i = 0; i < 8; ++i) {
        auto filler = std::make_unique<NetSocket>();
        filler->Create(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        filler->SetBlocking(false);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(port));
        to.sin_addr.s_addr = inet_addr("127.0.0.1");
        connect(filler->Handle(), reinterpret_cast<const sockaddr*>(&to), sizeof to);
        fillers.push_back(std::move(filler));
    }
    // Gives the fillers' handshakes time to occupy the queue before the measured connect begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    NetSocket late;
    ASSERT_TRUE(late.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    auto start = Clock::now();
    EXPECT_EQ(late.ConnectAddress(kLoopback, port, 300), -1);
    int elapsed = Elapsed(start);
    // The lower bound rules out an immediate failure, and the upper one a wait that ignores the
    // 300 milliseconds asked for.
    EXPECT_GE(elapsed, 250);
    EXPECT_LT(elapsed, 3000);
    // A search with rfind from position 0 can match only at the start, so this compares the prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(std::wstring(LastDebugText()).rfind(L"select Err: ", 0), 0u);
    EXPECT_TRUE(IsBlocking(late));
}

TEST_F(NetSocketTest, RefusedConnectFailsAndReportsIt)
{
    NetSocket probe;
    // Listening and then closing yields a port number that was free a moment ago, so the connect
    // is refused instead of timing out.
    int port = Listen(probe, 1);
    probe.Close(); // nothing listens on that port any more

    NetSocket client;
    ASSERT_TRUE(client.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    EXPECT_EQ(client.ConnectAddress(kLoopback, port, 1000), -1);
    EXPECT_STREQ(LastDebugText(), L"TimeOut");
    EXPECT_TRUE(IsBlocking(client));

    NetSocket byName;
    ASSERT_TRUE(byName.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    // Five groups mean a fourth dot, which IsDottedQuad rejects, so the text is not taken as an
    // address.
    EXPECT_EQ(byName.ConnectHost(L"1.2.3.4.5", port, 100), -1); // not an address, not a known name
    EXPECT_STREQ(LastDebugText(), L"Invalid INADDR");
}

TEST_F(NetSocketTest, EventsOfAListener)
{
    NetSocket listener;
    int port = Listen(listener, 4);
    WSAEVENT event = WSACreateEvent();
    ASSERT_EQ(listener.EventSelect(event, FD_ACCEPT | FD_CLOSE), 0);
    // Nothing has connected yet, so the mask is empty; this shows that the FD_ACCEPT seen later
    // comes from the client.
    EXPECT_EQ(listener.EnumNetworkEvents(event), 0);

    NetSocket client;
    ASSERT_TRUE(client.Create(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    ASSERT_EQ(client.ConnectAddress(kLoopback, port, 1000), 0);
    // The wait makes sure the connection has reached the listener before its events are collected.
    EXPECT_EQ(listener.WaitReadable(1000), 1);
    EXPECT_EQ(listener.EnumNetworkEvents(event), FD_ACCEPT);
    WSACloseEvent(event);

    // A null event with a non-empty mask is an invalid argument, WSAEINVAL, which is the 10022 in
    // the debug text.
    EXPECT_EQ(listener.EventSelect(nullptr, FD_READ), SOCKET_ERROR);
    EXPECT_STREQ(LastDebugText(), L"WSAEventSelect Err: 10022\r\n");
}

} // namespace
