/*
 * Runs the Win32 file calls, and the wide-character stdio calls beside them, against a test root
 * and checks the outcome from both sides. A path such as `\notes.bin` goes in through the Win32
 * name, and the same file is then read or planted under its host name by the fixture's helpers.
 * Failures are judged by return value and then by GetLastError, which has to be read before
 * another call can replace it. Steps within a test build on each other, since files, handles and
 * file positions carry over from one check to the next.
 */
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/testing/write_budget.h"
#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

namespace {

using FileApi = FileTestRoot;

// Fixes the arguments these tests do not vary. The result comes straight from CreateFileW with no
// call in between, so the caller can still read the last error of the open.
HANDLE OpenFor(const wchar_t* path, DWORD access, DWORD share, DWORD disposition)
{
    return CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(FileApi, WriteReadSeekAndSize)
{
    HANDLE file = OpenFor(L"\\notes.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Handles are small numbers that survive a trip through an int.
    EXPECT_EQ(reinterpret_cast<HANDLE>(static_cast<intptr_t>(static_cast<int>(reinterpret_cast<intptr_t>(file)))),
              file);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, "hello, card", 11, &written, nullptr));
    EXPECT_EQ(written, 11u);
    // Starts at a non-zero value so that the 0 checked below shows the call stored the high half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    // Offset 7 skips "hello, " and leaves the 4 bytes of "card" to read, fewer than the buffer
    // holds.
    EXPECT_EQ(SetFilePointer(file, 7, nullptr, FILE_BEGIN), 7u);
    char buffer[16] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "card");
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr)); // end of file: success, 0 bytes
    EXPECT_EQ(read, 0u);
    // 11 - 4 = 7. The next seek starts from there, and 7 - 20 = -13 lies before the start of the
    // file.
    EXPECT_EQ(SetFilePointer(file, -4, nullptr, FILE_END), 7u);
    EXPECT_EQ(SetFilePointer(file, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    // INVALID_SET_FILE_POINTER can also be the low half of a valid position, so the last error is
    // what identifies the failure.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    BY_HANDLE_FILE_INFORMATION info;
    ASSERT_TRUE(GetFileInformationByHandle(file, &info));
    EXPECT_EQ(info.nFileSizeLow, 11u);
    EXPECT_EQ(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_TRUE(CloseHandle(file));
    // The first close ended the handle, so the same value must now be refused.
    EXPECT_FALSE(CloseHandle(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ReadHostFile("notes.bin"), "hello, card");
}

TEST_F(FileApi, DispositionsAndTheirErrors)
{
    WriteHostFile("old.txt", "old");
    ASSERT_EQ(::mkdir(Host("Folder").c_str(), 0777), 0);
    // The rows run in order against the same old.txt. The row that empties it has to stay last,
    // because the others expect "old" to be there still.
    struct Case {
        const wchar_t* path;
        DWORD disposition;
        DWORD error;       // expected last error (ERROR_SUCCESS: opens)
        const char* after; // content of old.txt afterwards
    } cases[] = {
        {L"\\OLD.TXT", OPEN_EXISTING, ERROR_SUCCESS, "old"}, // names match without regard to case
        {L"\\old.txt", CREATE_NEW, ERROR_FILE_EXISTS, "old"},
        {L"\\missing.txt", OPEN_EXISTING, ERROR_FILE_NOT_FOUND, "old"},
        {L"\\No Folder\\x.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND, "old"},
        {L"\\No Folder\\x.txt", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND, "old"},
        {L"\\Folder", OPEN_EXISTING, ERROR_ACCESS_DENIED, "old"},
        {L"\\bad*.txt", OPEN_EXISTING, ERROR_INVALID_NAME, "old"},
        // No host name reads back as these, so they name no host file (not U+FFFD's).
        {L"\\a\xD800.txt", CREATE_ALWAYS, ERROR_INVALID_NAME, "old"},
        {L"\\\xDCC3\xDCA9.txt", CREATE_ALWAYS, ERROR_INVALID_NAME, "old"}, // the bytes of "\u00E9"
        {L"\\old.txt", OPEN_ALWAYS, ERROR_ALREADY_EXISTS, "old"}, // success that met a file
        {L"\\old.txt", CREATE_ALWAYS, ERROR_ALREADY_EXISTS, ""},  // emptied
    };
    for (const Case& c : cases) {
        // Read access is enough for every row: CREATE_ALWAYS empties the file even through a
        // handle that cannot write.
        HANDLE file = OpenFor(c.path, GENERIC_READ, FILE_SHARE_READ, c.disposition);
        // Saved at once, as CloseHandle and the host read below may change it. It matters after a
        // success too: ERROR_ALREADY_EXISTS comes with a valid handle.
        DWORD error = GetLastError();
        bool opened = file != INVALID_HANDLE_VALUE;
        EXPECT_EQ(error, c.error) << c.path << " " << c.disposition;
        EXPECT_EQ(opened, c.error == ERROR_SUCCESS || c.error == ERROR_ALREADY_EXISTS) << c.path;
        if (opened)
            CloseHandle(file);
        EXPECT_EQ(ReadHostFile("old.txt"), c.after) << c.path << " " << c.disposition;
    }
}

// Sharing is checked in both directions: the second handle's access must be allowed by the first
// one's share mode, and the first handle's access by the second one's.
TEST_F(FileApi, ShareModesBetweenHandles)
{
    WriteHostFile("shared.txt", "x");
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool allowed;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false}, // exclusive first handle
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false}, // second does not share write
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    };
    for (const Case& c : cases) {
        HANDLE first = OpenFor(L"\\shared.txt", c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        HANDLE second = OpenFor(L"\\shared.txt", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.allowed);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        // Must be closed before the next row, or its share mode would take part there: the
        // exclusive handle of the second row would make the third row's first open fail.
        CloseHandle(first);
    }
    // A file held open without FILE_SHARE_DELETE cannot be deleted.
    HANDLE held = OpenFor(L"\\shared.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(DeleteFileW(L"\\shared.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    // The same call succeeds once the handle is closed, so the open handle was the sole obstacle.
    EXPECT_TRUE(DeleteFileW(L"\\shared.txt"));
}

TEST_F(FileApi, ReadOnlyFilesRefuseWritesAndDeletion)
{
    WriteHostFile("locked.txt", "keep");
    ASSERT_TRUE(SetFileAttributesW(L"\\locked.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesW(L"\\locked.txt") & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    struct stat info {};
    ::stat(Host("locked.txt").c_str(), &info);
    EXPECT_EQ(info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH), 0u); // kept as the host's permission bits

    EXPECT_EQ(OpenFor(L"\\locked.txt", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileW(L"\\locked.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The stream functions have to honour the attribute as well; "wb" would otherwise empty the
    // file.
    EXPECT_EQ(_wfopen(L"\\locked.txt", L"wb"), nullptr);
    HANDLE reader = OpenFor(L"\\locked.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    // FILE_ATTRIBUTE_NORMAL carries no read-only bit, so setting it clears the attribute and lets
    // the deletion below succeed.
    ASSERT_TRUE(SetFileAttributesW(L"\\locked.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(L"\\locked.txt") & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_TRUE(DeleteFileW(L"\\locked.txt"));
    EXPECT_EQ(GetFileAttributesW(L"\\locked.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileApi, MoveReplacesOnlyWhenAsked)
{
    WriteHostFile("settings.xml", "old settings");
    WriteHostFile("settings.new", "new settings");
    EXPECT_FALSE(MoveFileW(L"\\settings.new", L"\\settings.xml"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadHostFile("settings.xml"), "old settings");

    ASSERT_TRUE(MoveFileExW(L"\\settings.new", L"\\settings.xml", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadHostFile("settings.xml"), "new settings");
    EXPECT_EQ(GetFileAttributesW(L"\\settings.new"), INVALID_FILE_ATTRIBUTES);

    // A missing source must fail before the target is touched; the rename that follows still finds
    // "new settings" in it.
    EXPECT_FALSE(MoveFileExW(L"\\gone.new", L"\\settings.xml", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(MoveFileW(L"\\settings.xml", L"\\renamed.xml"));
    EXPECT_EQ(ReadHostFile("renamed.xml"), "new settings");
}

TEST_F(FileApi, FoldersAndTheirErrors)
{
    EXPECT_TRUE(CreateDirectoryW(L"\\Pictures", nullptr));
    EXPECT_FALSE(CreateDirectoryW(L"\\pictures", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(L"\\No\\Deeper", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Compared whole, not masked, so no other attribute may be reported for a new folder.
    EXPECT_EQ(GetFileAttributesW(L"\\Pictures"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    WriteHostFile("Pictures/a.jpg", "jpg");
    EXPECT_FALSE(RemoveDirectoryW(L"\\Pictures"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFileW(L"\\Pictures\\A.JPG"));
    EXPECT_TRUE(RemoveDirectoryW(L"\\Pictures"));
    EXPECT_FALSE(DeleteFileW(L"\\Pictures\\a.jpg"));
    // The folder itself is gone by now, which gives the path error and not the file error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(FileApi, StreamsOnDevicePaths)
{
    FILE* log = _wfopen(L"\\log.txt", L"wb");
    ASSERT_NE(log, nullptr);
    const unsigned char bom[] = {0xFF, 0xFE};
    EXPECT_EQ(std::fwrite(bom, 1, 2, log), 2u);
    EXPECT_EQ(std::fputs("line", log), 1);
    EXPECT_EQ(std::fclose(log), 0);
    EXPECT_EQ(ReadHostFile("log.txt"), "\xFF\xFEline");

    // The other spelling must reach the existing log.txt; a second file beside it would leave the
    // count below short.
    FILE* append = _wfopen(L"\\LOG.TXT", L"ab");
    ASSERT_NE(append, nullptr);
    std::fputs("+more", append);
    std::fclose(append);
    FILE* in = _wfopen(L"\\log.txt", L"rb");
    ASSERT_NE(in, nullptr);
    char buffer[32] = {};
    // 2 mark bytes + 4 of "line" + 5 of "+more" = 11. Offset 2 is then the "l" after the mark.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 11u);
    EXPECT_EQ(std::fseek(in, 2, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(in), 'l');
    std::fclose(in);

    EXPECT_EQ(_wfopen(L"\\missing.txt", L"rb"), nullptr);
    EXPECT_EQ(_wrename(L"\\log.txt", L"\\log2.txt"), 0);
    EXPECT_EQ(_wremove(L"\\log2.txt"), 0);
    EXPECT_EQ(_wremove(L"\\log2.txt"), -1);
}

// A full card: the write that does not fit fails, and what fit was written.
TEST_F(FileApi, WriteBudgetActsAsAFullCard)
{
    // The budget counts bytes across writes: 6 of the 10 go to the first write, so the second gets
    // 4 of its 6 in, "789a", and fails.
    platform::testing::SetWriteBudget(10);
    HANDLE file = OpenFor(L"\\big.bin", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, "123456", 6, &written, nullptr));
    EXPECT_FALSE(WriteFile(file, "789abc", 6, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(written, 4u);
    CloseHandle(file);
    EXPECT_EQ(ReadHostFile("big.bin"), "123456789a");

    platform::testing::SetWriteBudget(5);
    FILE* stream = _wfopen(L"\\stream.bin", L"wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(std::fwrite("abc", 1, 3, stream), 3u);
    // 2 of the 5 bytes are left, so "de" fits. The shortage must show in fwrite itself, not wait
    // in a buffer until fclose.
    EXPECT_LT(std::fwrite("defg", 1, 4, stream), 4u);
    EXPECT_TRUE(std::ferror(stream));
    std::fclose(stream);
    EXPECT_EQ(ReadHostFile("stream.bin"), "abcde");

    // A negative budget lifts the limit, and the same name can be written in full again.
    platform::testing::SetWriteBudget(-1);
    FILE* again = _wfopen(L"\\stream.bin", L"wb");
    EXPECT_EQ(std::fwrite("free", 1, 4, again), 4u);
    EXPECT_EQ(std::fclose(again), 0);
}

TEST_F(FileApi, TemporaryNamesAreUniqueAndCreated)
{
    wchar_t first[MAX_PATH], second[MAX_PATH];
    // A number of 0 asks the call to pick one and create the file, which keeps the second call
    // from returning the same name. The first three characters of the prefix are used, hence "TMP"
    // from "TMPX".
    UINT a = GetTempFileNameW(L".", L"TMPX", 0, first);
    UINT b = GetTempFileNameW(L".", L"TMPX", 0, second);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(std::wstring(first).substr(0, 5), L".\\TMP");
    EXPECT_NE(GetFileAttributesW(first), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetTempFileNameW(L"\\nowhere", L"T", 0, first), 0u);
    // A non-zero number is used as given, in hexadecimal, and returned. The folder already ends in
    // a backslash, so none is added.
    EXPECT_EQ(GetTempFileNameW(L"\\", L"T", 0x1F, first), 0x1Fu);
    EXPECT_STREQ(first, L"\\T1F.tmp");
}

} // namespace
