// Kernel objects, registry keys and sockets share the layer's handle table with windows and GDI
// objects: a closed, twice-closed or foreign handle is refused and never reaches another object.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/handles/handle_table.h"
#include "platform/win32.h"
#include "platform/winsock2.h"
#include "tests/platform/file_test_root.h"

namespace {

// Opens files, registry keys and sockets through the platform layer, then closes them twice, with
// the wrong closer, or by a made-up number. A refused close is only half of each check: the test
// then uses the objects that should still be open, by reading the file, opening a subkey or
// changing a socket's mode. The fixture writes the file and starts Winsock before each test, and
// stops Winsock before the base class tears down. Handles are closed by the tests themselves.
class HandleKinds : public FileTestRoot {
protected:
    void SetUp() override
    {
        FileTestRoot::SetUp();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
        // StillReads compares against these four bytes, so the two have to change together.
        WriteHostFile("note.txt", "kept");
    }
    void TearDown() override
    {
        WSACleanup();
        FileTestRoot::TearDown();
    }

    static HANDLE OpenNote()
    {
        return CreateFileW(L"\\note.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    }
    // The file still reads from its start: nothing closed it behind the caller's back.
    static bool StillReads(HANDLE file)
    {
        // Rewinds first, so it can be called repeatedly on one handle, at the cost of moving the
        // file position. A failed or short read counts as not readable.
        char buffer[8] = {};
        DWORD read = 0;
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        return ReadFile(file, buffer, 4, &read, nullptr) && read == 4 && std::memcmp(buffer, "kept", 4) == 0;
    }
};

TEST_F(HandleKinds, ClosingTwiceOrAfterAnotherOpenTouchesOnlyWhatItShould)
{
    HANDLE first = OpenNote();
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(first));
    // Opened only after the first was closed, when its place in the table may be free again. The
    // new handle must still have a different value, or the stale one would close it.
    HANDLE second = OpenNote();
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    EXPECT_NE(second, first);
    EXPECT_FALSE(CloseHandle(first)) << "closed twice";
    EXPECT_TRUE(StillReads(second));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"mailto", 0, 0, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"mailto", 0, 0, &again), ERROR_SUCCESS);
    EXPECT_NE(again, key);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "closed twice";
    HKEY sub = nullptr;
    // A stale key must also fail as a parent, not just when closed. The same open through the live
    // key succeeds next, so the failure is not due to a missing subkey.
    EXPECT_NE(RegOpenKeyExW(key, L"Shell", 0, 0, &sub), ERROR_SUCCESS) << "a closed key names nothing";
    ASSERT_EQ(RegOpenKeyExW(again, L"Shell", 0, 0, &sub), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);

    SOCKET socketA = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(socketA, INVALID_SOCKET);
    EXPECT_EQ(closesocket(socketA), 0);
    SOCKET socketB = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(socketB, INVALID_SOCKET);
    EXPECT_NE(socketB, socketA);
    EXPECT_EQ(closesocket(socketA), SOCKET_ERROR) << "closed twice";
    // Read straight after the failing call, because a later socket call may replace the error.
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    u_long nonBlocking = 1;
    // Switching to non-blocking mode needs a valid socket but no connection, which makes it a
    // simple test that the socket is still open.
    EXPECT_EQ(ioctlsocket(socketB, FIONBIO, &nonBlocking), 0) << "the second socket outlived the stale close";

    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(closesocket(socketB), 0);
}

TEST_F(HandleKinds, AHandleOfAnotherKindIsRefusedByEveryCloser)
{
    HANDLE file = OpenNote();
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, L"mailto", 0, 0, &key), ERROR_SUCCESS);
    SOCKET sock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(sock, INVALID_SOCKET);
    // Turns a file or key handle into its number, which can then be cast to the type another
    // closer expects. A SOCKET is already a number and is cast directly.
    auto value = [](auto handle) { return platform::HandleValue(handle); };

    EXPECT_EQ(closesocket(static_cast<SOCKET>(value(file))), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(static_cast<SOCKET>(value(key))), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(value(key))));
    EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(sock)));
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(value(file))), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(sock)), ERROR_INVALID_HANDLE);

    // Checked only after all six mismatched closes, so damage done by any of them to the file, the
    // socket or the key shows up here.
    EXPECT_TRUE(StillReads(file));
    u_long nonBlocking = 1;
    EXPECT_EQ(ioctlsocket(sock, FIONBIO, &nonBlocking), 0);
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyExW(key, L"Shell", 0, 0, &sub), ERROR_SUCCESS);
    RegCloseKey(sub);

    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(closesocket(sock), 0);
}

TEST_F(HandleKinds, ClosesocketOnAHostDescriptorNumberClosesNothing)
{
    // The layer's open file has a host descriptor with a small number; no such number is a socket.
    HANDLE file = OpenNote();
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Starts at 3 because 0 to 2 are by convention the standard streams. If a number were passed
    // through to the host, the loop could close the descriptor behind the note, and the read below
    // would fail.
    for (SOCKET number = 3; number < 256; ++number) {
        EXPECT_EQ(closesocket(number), SOCKET_ERROR) << number;
        EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK) << number;
    }
    EXPECT_TRUE(StillReads(file));
    EXPECT_TRUE(CloseHandle(file));
}

} // namespace
