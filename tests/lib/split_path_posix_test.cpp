/*
 * Checks the path splitter, the POSIX-style file calls, the error texts and the day count against
 * fixed expectations. The PosixShim tests prepare or inspect files with host calls and reach the
 * same files through the shim by backslash paths, so that one side checks the other. PosixErrno is
 * shared by the calls and keeps its value until something sets it, so tests give it a known value
 * where an old one could hide a mistake.
 */
#include <sys/stat.h>

#include <cwchar>
#include <string>

#include "lib/posix_shim.h"
#include "lib/split_path.h"
#include "lib/utf8_convert.h"
#include "tests/platform/file_test_root.h"

namespace {

// The split falls after the last backslash and then after the last dot behind it. The backslash
// stays with the folder and the dot with the name, so the extension comes without its dot.
TEST(SplitPath, PartsOfAPath)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* ext;
    } cases[] = {
        {L"\\dir\\file.jpg", L"\\dir\\", L"file.", L"jpg"},
        {L"file.jpg", L"", L"file.", L"jpg"},
        {L"\\dir\\file", L"\\dir\\", L"file", L""},
        {L"file", L"", L"file", L""},
        {L"\\dir\\", L"\\dir\\", L"", L""},
        {L"\\my.dir\\file", L"\\my.dir\\", L"file", L""}, // the only dot lies in a folder name
        {L"a.b.c", L"", L"a.b.", L"c"},
        {L"", L"", L"", L""},
        {L"\\dir\\name.", L"\\dir\\", L"name.", L""}, // a path ending in a dot
        {L"\\", L"\\", L"", L""},
        {L".profile", L"", L".", L"profile"},
    };
    for (const Case& c : cases) {
        wchar_t folder[256], name[256], ext[256];
        SplitPath(c.path, folder, 256, name, 256, ext, 256);
        EXPECT_STREQ(folder, c.folder) << c.path;
        EXPECT_STREQ(name, c.name) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
        // Joining the parts must give back the path exactly, which works only because both
        // separators are kept.
        EXPECT_EQ(std::wstring(folder) + name + ext, c.path);
    }
}

TEST(SplitPath, PartsLongerThanTheirBuffersAreCut)
{
    // The folder has 1 + 298 + 1 = 300 characters. Buffer sizes include the terminator, so 255 of
    // them remain and the closing backslash is lost; likewise "jpeg" in 3 characters becomes "jp",
    // while "photo." fits into 8 uncut.
    std::wstring longFolder = L"\\" + std::wstring(298, L'f') + L"\\";
    std::wstring path = longFolder + L"photo.jpeg";
    wchar_t folder[256], name[8], ext[3];
    // The filler makes a missing terminator visible: the comparison would run on into the #
    // characters.
    std::wmemset(name, L'#', 8);
    std::wmemset(ext, L'#', 3);
    SplitPath(path.c_str(), folder, 256, name, 8, ext, 3);
    EXPECT_EQ(std::wstring(folder), longFolder.substr(0, 255));
    EXPECT_STREQ(name, L"photo.");
    EXPECT_STREQ(ext, L"jp");

    // A buffer of one character has room for the terminator alone; cutting the folder to nothing
    // must not disturb the name.
    wchar_t one[1] = {L'#'}, nameBig[16], extBig[16];
    SplitPath(L"\\dir\\file.txt", one, 1, nameBig, 16, extBig, 16);
    EXPECT_STREQ(one, L"");
    EXPECT_STREQ(nameBig, L"file.");
}

using PosixShim = FileTestRoot;

TEST_F(PosixShim, AccessOnFilesFoldersAndReadOnlyFiles)
{
    WriteHostFile("plain.txt", "x");
    WriteHostFile("locked.txt", "x");
    // 0444 removes the write permission, so modes 2 and 6 must fail on this file while 0 and 4
    // still pass.
    ASSERT_EQ(::chmod(Host("locked.txt").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir(Host("Folder").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(Host("Locked Folder").c_str(), 0555), 0);
    // Host names are given in mixed case on purpose: PLAIN.TXT has to find plain.txt, so the
    // lookup must ignore letter case.
    struct Case {
        const wchar_t* path;
        int mode;
        int result;
    } cases[] = {
        {L"\\plain.txt", 0, 0},
        {L"\\PLAIN.TXT", 0, 0},
        {L"\\plain.txt", 2, 0},
        {L"\\plain.txt", 1, -1}, // modes other than 0, 2, 4, 6
        {L"\\missing.txt", 0, -1},
        {L"\\locked.txt", 0, 0},
        {L"\\locked.txt", 4, 0},
        {L"\\locked.txt", 2, -1},
        {L"\\locked.txt", 6, -1},
        {L"\\Folder", 0, 0},
        {L"\\Folder\\", 0, 0}, // the file browser tests folders with their backslash
        {L"\\", 0, 0},
        {L"\\Locked Folder", 2, 0}, // a folder passes whatever the mode
        {L"\\*.txt", 0, 0},         // a pattern: any match counts
        {L"\\*.png", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosixAccess(c.path, c.mode), c.result) << c.path << " mode " << c.mode;
    EXPECT_EQ(PosixAccessUtf8("\\plain.txt", 0), 0);
}

TEST_F(PosixShim, DescriptorsReadWriteSeekAndClose)
{
    int fd = PosixOpen(L"\\data.bin", kPosixCreate | kPosixExclusive | kPosixReadWrite);
    ASSERT_NE(fd, -1);
    // The file exists since the open above, so a second exclusive create has to fail.
    EXPECT_EQ(PosixOpen(L"\\data.bin", kPosixCreate | kPosixExclusive | kPosixWriteOnly), -1);
    EXPECT_EQ(PosixWrite(fd, "abcdef", 6), 6);
    // Origin 0 counts from the start and 2 from the end. Of six bytes, position 2 leaves four to
    // read although eight are asked for, and -1 from the end gives 5.
    EXPECT_EQ(PosixLseek(fd, 2, 0), 2);
    char buffer[8] = {};
    EXPECT_EQ(PosixRead(fd, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    // At the end of the file a read gives 0, which callers must tell apart from the -1 of a
    // failure.
    EXPECT_EQ(PosixRead(fd, buffer, 8), 0);
    EXPECT_EQ(PosixLseek(fd, -1, 2), 5);
    EXPECT_EQ(PosixClose(fd), 0);

    // Append keeps the content and writes at the end; truncate empties.
    int append = PosixOpen(L"\\data.bin", kPosixWriteOnly | kPosixAppend);
    EXPECT_EQ(PosixWrite(append, "gh", 2), 2);
    PosixClose(append);
    EXPECT_EQ(ReadHostFile("data.bin"), "abcdefgh");
    int created = PosixOpenUtf8("\\new.bin", kPosixCreate | kPosixWriteOnly, 0644);
    EXPECT_NE(created, -1);
    PosixClose(created);
    // Nothing is written through this descriptor: opening with the truncate flag is enough to
    // empty the file.
    int truncated = PosixOpen(L"\\data.bin", kPosixTruncate | kPosixWriteOnly);
    PosixClose(truncated);
    EXPECT_EQ(ReadHostFile("data.bin"), "");

    // A read-only descriptor cannot write.
    int reader = PosixOpen(L"\\data.bin", kPosixReadOnly);
    // Cleared first, so that the 9 below can only come from this write.
    PosixErrno = 0;
    EXPECT_EQ(PosixWrite(reader, "x", 1), -1);
    EXPECT_EQ(PosixErrno, 9);
    PosixClose(reader);
}

TEST_F(PosixShim, FailuresSetTheErrorNumberWhereTheyShould)
{
    char buffer[4];
    PosixErrno = 0;
    EXPECT_EQ(PosixRead(-1, buffer, 4), -1);
    EXPECT_EQ(PosixErrno, 9);
    PosixErrno = 0;
    EXPECT_EQ(PosixWrite(-1, buffer, 4), -1);
    EXPECT_EQ(PosixErrno, 9);
    PosixErrno = 0;
    EXPECT_EQ(PosixLseek(-1, 0, 0), -1);
    EXPECT_EQ(PosixErrno, 9);
    EXPECT_EQ(PosixClose(-1), -1);

    PosixErrno = 0;
    EXPECT_EQ(PosixUnlink(L"\\missing.txt"), -1);
    EXPECT_EQ(PosixErrno, 2);
    PosixErrno = 0;
    // A missing folder gives the same error number as a missing file in an existing folder.
    EXPECT_EQ(PosixUnlink(L"\\no folder\\missing.txt"), -1);
    EXPECT_EQ(PosixErrno, 2);
    WriteHostFile("locked.txt", "x");
    ::chmod(Host("locked.txt").c_str(), 0444);
    // POSIX unlink looks at the permissions of the folder, not of the file, so refusing a
    // read-only file is a rule the shim has to add itself.
    EXPECT_EQ(PosixUnlinkUtf8("\\locked.txt"), -1);
    EXPECT_EQ(PosixErrno, 13);

    // A failed open leaves the error number alone.
    PosixErrno = 77;
    // The 77 is a marker that no other check here expects; an open that set or cleared the number
    // would replace it.
    EXPECT_EQ(PosixOpen(L"\\missing.txt", kPosixReadOnly), -1);
    EXPECT_EQ(PosixErrno, 77);
}

TEST_F(PosixShim, TemporaryNamesCarryThePrefix)
{
    wchar_t* own = PosixTmpnam(nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(std::wstring(own).substr(0, 5), L".\\TMP");
    // The buffer works both ways: its text goes in as the prefix, and the finished name overwrites
    // it. A null argument gets the prefix TMP instead.
    wchar_t mine[255] = L"abc";
    ASSERT_EQ(PosixTmpnam(mine), mine);
    EXPECT_EQ(std::wstring(mine).substr(0, 5), L".\\abc");
    // The name already passes the existence check, so the call must create the file and not merely
    // invent a name.
    EXPECT_EQ(PosixAccess(mine, 0), 0);
}

// The capital letter tells the two sources of the unknown text apart: 43 still reads the table,
// while 44, negative numbers and very large ones must not index it.
TEST(PosixStrerror, TableEndsAndFallback)
{
    struct Case {
        int errnum;
        const wchar_t* text;
    } cases[] = {
        {0, L"No error"},
        {2, L"No such file or directory"},
        {15, L"Unknown error"},
        {28, L"No space left on device"},
        {42, L"Illegal byte sequence"},
        {43, L"Unknown error"}, // the table's own entry, small e
        {44, L"Unknown Error"}, // the fallback, capital E
        {-1, L"Unknown Error"},
        {1 << 30, L"Unknown Error"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PosixStrerror(c.errnum), c.text) << c.errnum;
        // The UTF-8 variant is converted back to wide text, so one expected string serves both
        // variants.
        EXPECT_EQ(Utf8ToWide(PosixStrerrorUtf8(c.errnum)).GetString(), std::wstring(c.text)) << c.errnum;
    }
}

// The result is the number of days before the date within its year: 1 March 2024 gives 31 + 29 =
// 60, and 1 March 2023 gives 59. The years 1900 and 2000 cover the century rule, by which only
// centuries divisible by 400 are leap years.
TEST(PosixDayOfYear, DaysCountFromZero)
{
    struct Case {
        WORD year, month, day;
        unsigned result;
    } cases[] = {
        {2023, 1, 1, 0},  {2023, 2, 1, 31},    {2023, 3, 1, 59},    {2024, 2, 28, 58}, {2024, 2, 29, 59},
        {2024, 3, 1, 60}, {2024, 12, 31, 365}, {2023, 12, 31, 364}, {1900, 3, 1, 59}, // not a leap year
        {2000, 3, 1, 60},                                                             // a leap year
    };
    for (const Case& c : cases) {
        // The fields not set below stay zero, the day of the week among them, so the result must
        // come from year, month and day alone.
        SYSTEMTIME date{};
        date.wYear = c.year;
        date.wMonth = c.month;
        date.wDay = c.day;
        EXPECT_EQ(PosixDayOfYear(date), c.result) << c.year << "-" << c.month << "-" << c.day;
    }
}

} // namespace
