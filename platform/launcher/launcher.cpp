// The command line and the device root, shared by the real window and the tests.
#include "platform/launcher.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/afx_string.h"
#include "platform/device.h"
#include "platform/file_replacement.h"
#include "platform/host/close_request.h"
#include "platform/screen/host_screen.h"
#include "platform/program_module.h"
#include "platform/shell/single_instance.h"
#include "platform/text/utf8.h"
#include "platform/win32_file.h"
#include "platform/win32_window.h"
#include "platform/window/modal_loop.h"

namespace platform {
namespace {

bool ParseInt(const std::string& text, int* value)
{
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    *value = std::atoi(text.c_str());
    return true;
}

bool ParseScreen(const std::string& text, int* width, int* height)
{
    auto x = text.find('x');
    if (x == std::string::npos)
        return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height);
}

// A card is a name in the device root itself: nothing that reaches into a folder or out of the
// root, and nothing that would break the card record's lines.
bool IsPlainCardName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace

bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions* options, std::string* error)
{
    *options = LaunchOptions{};
    options->deviceRoot = DefaultDeviceRoot();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        auto equals = arg.find('=');
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        } else if (arg == "--device" || arg == "--screen" || arg == "--scale" || arg == "--notify-idle" ||
                   arg == "--storage-card") {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (arg == "--device") {
            if (value.empty()) {
                *error = "--device needs a folder";
                return false;
            }
            options->deviceRoot = value;
        } else if (arg == "--screen") {
            if (!ParseScreen(value, &options->width, &options->height) ||
                !IsSupportedScreenSize(options->width, options->height)) {
                *error = "--screen must be one of 480x640, 240x320, 640x480, 480x272 (not \"" + value + "\")";
                return false;
            }
        } else if (arg == "--scale") {
            if (!ParseInt(value, &options->scale) || options->scale < 1 || options->scale > 8) {
                *error = "--scale must be a whole number from 1 to 8 (not \"" + value + "\")";
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            options->help = true;
        } else if (arg == "--notify-idle") {
            if (value.empty()) {
                *error = "--notify-idle needs a file";
                return false;
            }
            options->notifyIdleFile = value;
        } else if (arg == "--storage-card") {
            auto split = value.find('=');
            std::string name = split == std::string::npos ? std::string() : value.substr(0, split);
            std::string folder = split == std::string::npos ? std::string() : value.substr(split + 1);
            if (folder.empty() || !IsPlainCardName(name)) {
                *error = "--storage-card needs NAME=HOSTDIR with a plain name (not \"" + value + "\")";
                return false;
            }
            options->storageCards.emplace_back(name, folder);
        } else if (arg.rfind("--", 0) != 0) {
            options->programArguments.push_back(CString(argv[i]).Str());
        } else {
            *error = "unknown option \"" + std::string(argv[i]) + "\"";
            return false;
        }
    }
    return true;
}

std::string LaunchUsage()
{
    return "usage: scrivelark [--device DIR] [--screen WxH] [--scale N] [--notify-idle FILE]\n"
           "                  [--storage-card NAME=HOSTDIR]... [--help] [DOCUMENT]\n"
           "  --device DIR        the folder that stands for the device's file system\n"
           "                      (default: " +
        DefaultDeviceRoot() +
        ")\n"
        "  --screen WxH        the device screen: 480x640 (default), 240x320, 640x480 or 480x272\n"
        "  --scale N           window pixels per device pixel, 1 to 8 (default 1); a window larger\n"
        "                      than the display gets the largest scale that fits, and a screen\n"
        "                      larger than the display at scale 1 is shown smaller\n"
        "  --notify-idle FILE  append the line \"idle LIFTS KEYS CLOSES\" to FILE whenever input has\n"
        "                      been handled and the screen shown: the mouse-button releases, key\n"
        "                      releases and close requests the window has had so far\n"
        "  --storage-card NAME=HOSTDIR  show the host folder HOSTDIR as the storage card \\NAME\n"
        "                      (repeatable)\n"
        "  --help              print this and end\n"
        "  DOCUMENT            the device path of a document to open (\\My Documents\\a.jpg)\n";
}

int LargestFittingScale(int width, int height, int scale, int displayWidth, int displayHeight)
{
    while (scale > 1 && (width * scale > displayWidth || height * scale > displayHeight))
        --scale;
    return scale;
}

bool PrepareDeviceRoot(const std::string& root, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    ProgramModule program = InstalledProgramModule();
    std::vector<std::wstring> folders{kMyDocumentsFolder};
    if (!program.fileName.empty())
        folders.push_back(program.fileName.substr(0, program.fileName.rfind(L'\\')));
    folders.insert(folders.end(), program.folders.begin(), program.folders.end());
    for (const std::wstring& deviceFolder : folders) {
        std::string folder = NarrowFromWide(deviceFolder);
        for (char& c : folder) {
            if (c == '\\')
                c = '/';
        }
        folder.erase(0, folder.find_first_not_of('/'));
        fs::create_directories(fs::path(root) / folder, failure);
        if (failure) {
            *error = "cannot make the device folder " + (fs::path(root) / folder).string() + ": " + failure.message();
            return false;
        }
    }
    SetDeviceRoot(root);
    return true;
}

namespace {

// The links the launcher made for cards, one a line: the card's name, a tab, and the folder the
// link was made to lead to (backslash, tab, carriage return and line feed escaped); a line may end
// with LF or, edited on another system, CR LF. A later start that is not given a card removes its
// link, and only while the link still leads where it was made to: a name alone proves nothing,
// since the user may have made a link of that name since.
// A line without a folder (the record's older form), a name that is not a plain card name, or a
// link that leads elsewhere is dropped from the record and left alone on disk.
constexpr const wchar_t* kCardRecord = L"\\Windows\\StorageCards.txt";

struct CardLink {
    std::string name;
    std::string target; // the link's text as it was made
};

std::string EscapeTarget(const std::string& target)
{
    std::string text;
    for (char c : target) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\t': text += "\\t"; break;
        case '\r': text += "\\r"; break;
        case '\n': text += "\\n"; break;
        default: text += c;
        }
    }
    return text;
}

bool UnescapeTarget(const std::string& text, std::string* target)
{
    target->clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *target += text[i];
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\': *target += '\\'; break;
        case 't': *target += '\t'; break;
        case 'r': *target += '\r'; break;
        case 'n': *target += '\n'; break;
        default: return false;
        }
    }
    return true;
}

// The link's own text, when `path` is a link.
bool ReadLinkText(const std::filesystem::path& path, std::string* text)
{
    std::error_code failure;
    std::filesystem::path target = std::filesystem::read_symlink(path, failure);
    if (failure)
        return false;
    *text = target.string();
    return true;
}

// Whether the card's link in the root is still the one the launcher made.
bool StillOurs(const std::string& root, const CardLink& card)
{
    std::string text;
    return ReadLinkText(std::filesystem::path(root) / card.name, &text) && text == card.target;
}

// The record's lines whose links are still the launcher's; every other line is dropped.
std::vector<CardLink> ReadCardRecord(const std::string& root)
{
    std::vector<CardLink> cards;
    std::ifstream in(HostPathFromDevicePath(kCardRecord), std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        // A carriage return of the folder itself is escaped: one at the end is the line's.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::size_t tab = line.find('\t');
        CardLink card;
        if (tab == std::string::npos || !UnescapeTarget(line.substr(tab + 1), &card.target) ||
            card.target.empty() || card.target[0] != '/')
            continue;
        card.name = line.substr(0, tab);
        if (!IsPlainCardName(card.name) || !StillOurs(root, card))
            continue;
        bool twice = false;
        for (const CardLink& earlier : cards)
            twice = twice || earlier.name == card.name;
        if (!twice)
            cards.push_back(card);
    }
    return cards;
}

void WriteCardRecord(const std::vector<CardLink>& cards)
{
    if (cards.empty()) {
        // The record is the launcher's own file.
        std::error_code ignored;
        std::filesystem::remove(HostPathFromDevicePath(kCardRecord), ignored);
        return;
    }
    std::string text;
    for (const CardLink& card : cards)
        text += card.name + "\t" + EscapeTarget(card.target) + "\n";
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(HostPathFromDevicePath(kCardRecord)).parent_path(),
                                        ignored);
    ReplaceFileContents(kCardRecord, text.data(), text.size());
}

// Removes a card's link while it still leads where the launcher made it lead; whatever took the
// name since (a folder, a file, a link of the user's) stays.
void RemoveCardLink(const std::string& root, const CardLink& card)
{
    if (StillOurs(root, card)) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(root) / card.name, ignored);
    }
}

bool Given(const LaunchOptions& options, const std::string& name)
{
    for (const auto& card : options.storageCards) {
        if (card.first == name)
            return true;
    }
    return false;
}

} // namespace

bool MountStorageCards(const LaunchOptions& options, std::string* error)
{
    namespace fs = std::filesystem;
    // A card of an earlier start that is not given now is not in the device: its link goes, so
    // that no folder of its name stays behind for the pickers to reopen. The links of cards given
    // again are renewed below; until then they stay in the record.
    std::vector<CardLink> recorded;
    for (const CardLink& card : ReadCardRecord(options.deviceRoot)) {
        if (Given(options, card.name))
            recorded.push_back(card);
        else
            RemoveCardLink(options.deviceRoot, card);
    }
    std::vector<CardLink> linked;
    struct RecordOnReturn {
        std::vector<CardLink>& linked;
        std::vector<CardLink>& recorded;
        ~RecordOnReturn()
        {
            std::vector<CardLink> all = linked;
            all.insert(all.end(), recorded.begin(), recorded.end());
            WriteCardRecord(all);
        }
    } record{linked, recorded};
    for (const auto& [name, hostFolder] : options.storageCards) {
        std::error_code failure;
        fs::path target = fs::absolute(hostFolder, failure);
        if (failure || !fs::is_directory(target, failure)) {
            *error = "--storage-card " + name + ": " + hostFolder + " is not a folder";
            return false;
        }
        fs::path link = fs::path(options.deviceRoot) / name;
        // A link an earlier start made, still as it made it, is renewed; anything else of that
        // name stays, a link of the user's included.
        for (auto at = recorded.begin(); at != recorded.end(); ++at) {
            if (at->name == name) {
                RemoveCardLink(options.deviceRoot, *at);
                recorded.erase(at);
                break;
            }
        }
        if (fs::exists(fs::symlink_status(link, failure))) {
            *error = "--storage-card " + name + ": the device root already holds " + link.string();
            return false;
        }
        fs::create_directory_symlink(target, link, failure);
        if (failure) {
            *error = "--storage-card " + name + ": cannot link " + link.string() + ": " + failure.message();
            return false;
        }
        CardLink made{name, target.string()};
        // The link's text as the file system keeps it is what a later start compares.
        ReadLinkText(link, &made.target);
        linked.push_back(made);
        if (!MarkStorageCard(WideFromHostName(name))) {
            *error = "--storage-card " + name + ": cannot mark " + link.string() + " as a card";
            return false;
        }
    }
    return true;
}

void UnmountStorageCards(const LaunchOptions& options)
{
    for (const CardLink& card : ReadCardRecord(options.deviceRoot))
        RemoveCardLink(options.deviceRoot, card);
    WriteCardRecord({});
}

int RunOnDeviceRoot(const LaunchOptions& options, ProgramEntry entry)
{
    // Only the start that runs the program mounts the cards and unmounts them as it ends: the
    // device root is claimed before anything is mounted, and the claim is held until the cards are
    // unmounted again. A second start hands over to the running one and leaves its card links and
    // their record as they are; a later start may mount cards only once the claim is let go.
    SingleInstance claim;
    if (claim.ClaimDeviceRoot(ProgramMainWindow) == SingleInstance::Claim::Second) {
        if (!options.storageCards.empty())
            std::fprintf(stderr,
                         "scrivelark: the program already runs on %s and keeps its own storage cards; "
                         "--storage-card is not used\n",
                         options.deviceRoot.c_str());
        return 0;
    }
    std::string error;
    if (!MountStorageCards(options, &error)) {
        std::fprintf(stderr, "scrivelark: %s\n", error.c_str());
        return 1;
    }
    SetLauncherClaim(&claim);
    int code = entry ? entry() : 0;
    SetLauncherClaim(nullptr);
    UnmountStorageCards(options);
    return code;
}

int RunMessageLoop()
{
    ModalLoopOptions loop;
    loop.repostQuit = false; // the application's own loop ends with the quit
    return RunModalLoop(loop).exitCode;
}

} // namespace platform
