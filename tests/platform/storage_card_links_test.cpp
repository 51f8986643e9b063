// Links on a storage card as every writer of the file layer meets them. A card is a folder others
// write, so its links lead a write only to files on the card itself; a link of the user's own in
// the device folder leads wherever the user made it lead.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

namespace {

namespace fs = std::filesystem;

class StorageCardLinks : public FileTestRoot {
protected:
    void SetUp() override
    {
        FileTestRoot::SetUp();
        // The card and the user's own files lie beside the device root, as a stick and a home do.
        m_card = m_root + "-card";
        m_home = m_root + "-home";
        fs::create_directories(m_card + "/DCIM");
        fs::create_directories(m_home + "/Pictures");
        fs::create_symlink(m_card, Host("Card"));
        ASSERT_TRUE(platform::MarkStorageCard(L"Card"));
    }
    void TearDown() override
    {
        fs::remove_all(m_card);
        fs::remove_all(m_home);
        FileTestRoot::TearDown();
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }

    std::string m_card;
    std::string m_home;
};

// A writer of the layer: writes "new" to the device path, and gives the system's error.
struct Writer {
    const char* name;
    std::function<DWORD(const wchar_t* path)> write;
};

DWORD ThroughAHandle(const wchar_t* path, DWORD disposition)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, "new", 3, &written, nullptr) && SetEndOfFile(file);
    CloseHandle(file);
    return wrote ? ERROR_SUCCESS : GetLastError();
}

DWORD ThroughAStream(const wchar_t* path, const wchar_t* mode)
{
    FILE* stream = _wfopen(path, mode);
    if (!stream)
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_GEN_FAILURE;
    std::fputs("new", stream);
    return std::fclose(stream) == 0 ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}

const Writer kWriters[] = {
    {"CreateFileW, always", [](const wchar_t* path) { return ThroughAHandle(path, CREATE_ALWAYS); }},
    {"CreateFileW, open always", [](const wchar_t* path) { return ThroughAHandle(path, OPEN_ALWAYS); }},
    {"_wfopen", [](const wchar_t* path) { return ThroughAStream(path, L"w"); }},
    {"CopyFileW",
     [](const wchar_t* path) {
         return CopyFileW(L"\\Card\\DCIM\\source.txt", path, FALSE) ? DWORD(ERROR_SUCCESS) : GetLastError();
     }},
    {"a replacement",
     [](const wchar_t* path) {
         return platform::ReplaceFileContents(path, "new", 3) ? DWORD(ERROR_SUCCESS) : GetLastError();
     }},
};

TEST_F(StorageCardLinks, ALinkOutOfTheCardIsNotWrittenThrough)
{
    Write(m_home + "/.profile", "the user's profile");
    Write(m_card + "/DCIM/source.txt", "new");
    fs::create_symlink(m_home + "/.profile", m_card + "/sketch.jpg");
    fs::create_symlink("../" + fs::path(m_home).filename().string() + "/.profile", m_card + "/relative.jpg");
    fs::create_symlink(m_home + "/Pictures", m_card + "/Pictures");
    fs::create_symlink(m_home + "/missing.txt", m_card + "/dangling.jpg");
    const wchar_t* outOfTheCard[] = {
        L"\\Card\\sketch.jpg",        // a link to a file of the user's
        L"\\Card\\relative.jpg",      // the same, climbing out of the card
        L"\\Card\\Pictures\\new.jpg", // a new file in a folder of the user's
        L"\\Card\\dangling.jpg",      // would make a file outside the card
    };
    for (const Writer& writer : kWriters) {
        for (const wchar_t* path : outOfTheCard) {
            SCOPED_TRACE(std::string(writer.name) + " " + fs::path(path).string());
            EXPECT_EQ(writer.write(path), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
    }
    EXPECT_EQ(Read(m_home + "/.profile"), "the user's profile");
    EXPECT_TRUE(fs::is_empty(m_home + "/Pictures"));
    EXPECT_FALSE(fs::exists(m_home + "/missing.txt"));
    EXPECT_EQ(fs::read_symlink(m_card + "/sketch.jpg"), m_home + "/.profile");
}

TEST_F(StorageCardLinks, ALinkWithinTheCardAndTheUsersOwnLinksAreFollowed)
{
    Write(m_card + "/DCIM/source.txt", "new");
    fs::create_symlink("DCIM/kept.jpg", m_card + "/kept.jpg");
    fs::create_directories(m_card + "/Albums");
    fs::create_symlink("../DCIM", m_card + "/Albums/camera");
    // Outside the cards the user's links lead where the user made them lead.
    fs::create_symlink(m_home + "/mine.txt", Host("mine.txt"));
    struct Target {
        const wchar_t* path;
        std::string file; // what the write lands in
    } targets[] = {
        {L"\\Card\\kept.jpg", m_card + "/DCIM/kept.jpg"},
        {L"\\Card\\Albums\\camera\\new.jpg", m_card + "/DCIM/new.jpg"},
        {L"\\mine.txt", m_home + "/mine.txt"},
    };
    for (const Writer& writer : kWriters) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(writer.name) + " " + fs::path(target.path).string());
            Write(target.file, "old");
            EXPECT_EQ(writer.write(target.path), static_cast<DWORD>(ERROR_SUCCESS));
            EXPECT_EQ(Read(target.file), "new");
        }
    }
    EXPECT_EQ(fs::read_symlink(m_card + "/kept.jpg"), "DCIM/kept.jpg");
    EXPECT_EQ(fs::read_symlink(Host("mine.txt")), m_home + "/mine.txt");
}

// The card changes while a sketch is written: the folder the sketch goes to gives way to a link
// out of the card before the commit, which looks again and refuses it.
TEST_F(StorageCardLinks, AFolderTurnedIntoALinkBeforeTheCommitIsNotWrittenThrough)
{
    fs::create_directories(m_card + "/Albums");
    Write(m_card + "/Albums/sketch.jpg", "old, on the card");
    Write(m_home + "/Pictures/sketch.jpg", "the user's");
    platform::FileReplacement replacement(L"\\Card\\Albums\\sketch.jpg");
    ASSERT_NE(replacement.Stream(), nullptr);
    std::fputs("new", replacement.Stream());
    fs::rename(m_card + "/Albums", m_card + "/Albums.old");
    fs::create_symlink(m_home + "/Pictures", m_card + "/Albums");
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(replacement.Commit());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Read(m_home + "/Pictures/sketch.jpg"), "the user's");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_home + "/Pictures"))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"sketch.jpg"});
    EXPECT_EQ(Read(m_card + "/Albums.old/sketch.jpg"), "old, on the card");
}

} // namespace
