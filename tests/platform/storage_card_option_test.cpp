// --storage-card: a host folder shown as a storage card of the device root.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/launcher.h"
#include "platform/win32.h"
#include "tests/support/headless_device.h"

using test_support::HeadlessDeviceTest;

namespace {

bool Parse(std::vector<const char*> args, platform::LaunchOptions* options, std::string* error)
{
    args.insert(args.begin(), "scrivelark");
    return platform::ParseLaunchOptions(static_cast<int>(args.size()), args.data(), options, error);
}

} // namespace

TEST(StorageCardOption, ParsesRepeatedCardsAndRefusesBadOnes)
{
    platform::LaunchOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"--storage-card", "SD Card=/media/sd", "--storage-card=Stick=/media/usb=1"}, &options, &error));
    ASSERT_EQ(options.storageCards.size(), 2u);
    EXPECT_EQ(options.storageCards[0], (std::pair<std::string, std::string>{"SD Card", "/media/sd"}));
    EXPECT_EQ(options.storageCards[1], (std::pair<std::string, std::string>{"Stick", "/media/usb=1"}));
    for (const char* bad : {"nodir", "=/media/sd", "Card=", "a/b=/x", "..=/x", "a\\b=/x", "a\nb=/x"}) {
        EXPECT_FALSE(Parse({"--storage-card", bad}, &options, &error)) << bad;
        EXPECT_NE(error.find("--storage-card"), std::string::npos);
    }
    EXPECT_FALSE(Parse({"--storage-card"}, &options, &error));
}

TEST_F(HeadlessDeviceTest, StorageCardOptionMountsAHostFolder)
{
    namespace fs = std::filesystem;
    fs::path card = fs::path(device->Root()).parent_path() / (fs::path(device->Root()).filename().string() + "-card");
    fs::create_directories(card);
    std::ofstream(card / "from host.jpg") << "picture";
    // A write-protected card shows as well: nothing is written into it.
    fs::permissions(card, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    platform::LaunchOptions options;
    options.deviceRoot = device->Root();
    options.storageCards = {{"Storage Card", card.string()}};
    std::string error;
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;
    // A second start finds its own link and renews it.
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;

    WIN32_FIND_DATAW record{};
    HANDLE cards = FindFirstFlashCard(&record);
    ASSERT_NE(cards, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(record.cFileName, L"Storage Card");
    FindClose(cards);

    HANDLE files = FindFirstFileW(L"\\Storage Card\\*", &record);
    ASSERT_NE(files, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(record.cFileName, L"from host.jpg");
    EXPECT_FALSE(FindNextFileW(files, &record));
    FindClose(files);
    std::vector<std::string> onCard;
    for (const auto& entry : fs::directory_iterator(card))
        onCard.push_back(entry.path().filename().string());
    EXPECT_EQ(onCard, (std::vector<std::string>{"from host.jpg"})) << "the card holds nothing of the layer's";
    fs::permissions(card, fs::perms::owner_write, fs::perm_options::add);

    // Written on the device, the file lands in the host folder.
    HANDLE out = CreateFileW(L"\\Storage Card\\new.png", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    CloseHandle(out);
    EXPECT_TRUE(fs::exists(card / "new.png"));

    // A name taken by a real folder of the root stays as it is.
    CreateDirectoryW(L"\\Taken", nullptr);
    options.storageCards = {{"Taken", card.string()}};
    EXPECT_FALSE(platform::MountStorageCards(options, &error));
    options.storageCards = {{"Missing", (card / "nothing here").string()}};
    EXPECT_FALSE(platform::MountStorageCards(options, &error));

    fs::remove(fs::path(device->Root()) / "Storage Card");
    fs::remove_all(card);
}

// A card given at one start and not at the next: the next start removes the link the launcher
// made for it, and nothing else: the card's own files, a folder the user put in the link's place
// and a link of the user's stay.
TEST_F(HeadlessDeviceTest, ACardNotGivenAgainLeavesNoFolderBehind)
{
    namespace fs = std::filesystem;
    const fs::path root = device->Root();
    fs::path card = root.parent_path() / (root.filename().string() + "-gone");
    fs::create_directories(card);
    std::ofstream(card / "photo.jpg") << "picture";
    fs::path own = root.parent_path() / (root.filename().string() + "-own");
    fs::create_directories(own);

    platform::LaunchOptions options;
    options.deviceRoot = device->Root();
    options.storageCards = {{"Storage Card", card.string()}, {"Stick", card.string()}};
    std::string error;
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;
    ASSERT_TRUE(fs::is_symlink(root / "Storage Card"));
    // Between the starts the user puts a folder of their own where the stick's link was, and a
    // link of their own beside it.
    fs::remove(root / "Stick");
    fs::create_directories(root / "Stick");
    std::ofstream(root / "Stick" / "mine.txt") << "the user's";
    fs::create_directory_symlink(own, root / "Linked");

    options.storageCards.clear();
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Storage Card"))) << "the card's link went";
    EXPECT_TRUE(fs::exists(card / "photo.jpg")) << "the card itself is untouched";
    EXPECT_TRUE(fs::exists(root / "Stick" / "mine.txt")) << "a folder of the user's stays";
    EXPECT_TRUE(fs::is_symlink(root / "Linked")) << "a link of the user's stays";
    WIN32_FIND_DATAW record{};
    EXPECT_EQ(FindFirstFileW(L"\\Storage Card\\*", &record), INVALID_HANDLE_VALUE);

    // Given again, shown again; and as the program ends, its link goes.
    options.storageCards = {{"Storage Card", card.string()}};
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(root / "Storage Card"));
    platform::UnmountStorageCards(options);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "Storage Card")));
    EXPECT_TRUE(fs::exists(card / "photo.jpg"));

    fs::remove(root / "Linked");
    fs::remove_all(card);
    fs::remove_all(own);
}

// The card record names the links a start removes. Whatever a line says, a start without cards
// removes only a link the launcher made, by a plain card name, while it still leads where it was
// made to lead; every other line goes from the record and its name stays as the user left it. The
// record may come from a killed run, an older version of the program, or an editor.
TEST_F(HeadlessDeviceTest, TheCardRecordRemovesOnlyTheLinksTheLauncherMade)
{
    namespace fs = std::filesystem;
    const fs::path root = device->Root();
    const fs::path card = root.parent_path() / (root.filename().string() + "-card");
    const fs::path own = root.parent_path() / (root.filename().string() + "-own");
    const fs::path outside = root.parent_path() / (root.filename().string() + "-outside");
    fs::create_directories(card);
    fs::create_directories(own);
    fs::create_directories(outside);
    fs::create_directories(root / "My Documents");
    fs::create_directories(root / "Windows");

    struct Row {
        const char* why;
        fs::path link;      // the link on disk the line comes to
        fs::path leadsTo;   // where that link leads now
        std::string line;   // the record's line
        bool removed;
    };
    const std::string target = card.string();
    const Row rows[] = {
        {"an absolute path", outside / "abs", own, (outside / "abs").string() + "\t" + own.string(), false},
        {"an absolute path, older form", outside / "abs-old", own, (outside / "abs-old").string(), false},
        {"a path through ..", outside / "up", own, "../" + outside.filename().string() + "/up\t" + own.string(),
         false},
        {"a path through .., older form", outside / "up-old", own, "../" + outside.filename().string() + "/up-old",
         false},
        {"a link in My Documents", root / "My Documents" / "mylink", own, "My Documents/mylink\t" + own.string(),
         false},
        {"a link in My Documents, older form", root / "My Documents" / "mylink-old", own, "My Documents/mylink-old",
         false},
        // A run killed before it removed its link; the user then made a link of that name.
        {"a card name whose link now leads elsewhere", root / "Stick", own, "Stick\t" + target, false},
        // The older record holds no folder, so nothing proves the link is still the launcher's.
        {"a card name of the older form", root / "Old Card", card, "Old Card", false},
        {"the launcher's own link", root / "Storage Card", card, "Storage Card\t" + target, true},
        // The record edited on another system, which ends its lines with CR LF.
        {"the launcher's own link, its line ended by CR LF", root / "SD", card, "SD\t" + target + "\r", true},
    };
    std::string record;
    for (const Row& row : rows) {
        fs::create_directory_symlink(row.leadsTo, row.link);
        record += row.line + "\n";
    }
    std::ofstream(root / "Windows" / "StorageCards.txt", std::ios::binary) << record << "..\n\n" << "\t\n";

    platform::LaunchOptions options;
    options.deviceRoot = device->Root();
    std::string error;
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;
    for (const Row& row : rows) {
        EXPECT_EQ(!fs::is_symlink(row.link), row.removed) << row.why;
        std::error_code failure;
        if (!row.removed) {
            EXPECT_EQ(fs::read_symlink(row.link, failure), row.leadsTo) << row.why << ": the link is as the user left it";
        }
    }
    EXPECT_TRUE(fs::is_directory(root.parent_path())) << "a \"..\" line removed nothing";
    EXPECT_FALSE(fs::exists(root / "Windows" / "StorageCards.txt")) << "every other line is dropped from the record";

    // Given on the command line, a name that a link of the user's holds is refused, and the link
    // stays; a card mounted and then replaced by the user's link during the run stays at its end.
    options.storageCards = {{"Stick", card.string()}};
    EXPECT_FALSE(platform::MountStorageCards(options, &error));
    EXPECT_EQ(fs::read_symlink(root / "Stick"), own);
    options.storageCards = {{"Storage Card", card.string()}};
    ASSERT_TRUE(platform::MountStorageCards(options, &error)) << error;
    fs::remove(root / "Storage Card");
    fs::create_directory_symlink(own, root / "Storage Card");
    platform::UnmountStorageCards(options);
    EXPECT_EQ(fs::read_symlink(root / "Storage Card"), own);

    // A card whose record line ends with CR LF is still the launcher's when given again: its link
    // is renewed, not refused as a name the user holds.
    options.storageCards = {{"SD", card.string()}};
    fs::remove(root / "SD");
    fs::create_directory_symlink(card, root / "SD");
    std::ofstream(root / "Windows" / "StorageCards.txt", std::ios::binary) << "SD\t" << target << "\r\n";
    EXPECT_TRUE(platform::MountStorageCards(options, &error)) << error;
    std::ifstream written(root / "Windows" / "StorageCards.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "SD\t" + target + "\n");
    platform::UnmountStorageCards(options);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "SD")));

    for (const Row& row : rows)
        fs::remove(row.link);
    fs::remove_all(card);
    fs::remove_all(own);
    fs::remove_all(outside);
}
