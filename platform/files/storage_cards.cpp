// Storage cards: folders of the device root that the launcher (or a test) marks as cards. The list
// lives in the layer, not in the cards: showing a card writes nothing into it.
#include "platform/files/storage_cards.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <set>
#include <string>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/text/utf8.h"
#include "platform/win32_file.h"

namespace platform {
namespace {

struct CardList {
    std::mutex lock;
    std::set<std::string> hostFolders; // device root + "/" + card name
};

CardList& Cards()
{
    static CardList cards;
    return cards;
}

// Whether `path` is `folder` or lies inside it.
bool IsWithin(const std::string& path, const std::string& folder)
{
    if (path.compare(0, folder.size(), folder) != 0)
        return false;
    return path.size() == folder.size() || folder == "/" || path[folder.size()] == '/';
}

// The card folder `hostPath` lies inside, or an empty string.
std::string CardFolderOf(const std::string& hostPath)
{
    std::lock_guard guard(Cards().lock);
    for (const std::string& folder : Cards().hostFolders) {
        if (hostPath.size() > folder.size() && IsWithin(hostPath, folder))
            return folder;
    }
    return {};
}

// Whether a write to `hostPath` lands inside `realCard`, the card's folder with its links followed.
bool LandsWithin(const std::string& hostPath, const std::string& realCard)
{
    const std::string resolved = RealHostPath(hostPath);
    if (!resolved.empty())
        return IsWithin(resolved, realCard);
    struct stat info {};
    if (errno != ENOENT || ::lstat(hostPath.c_str(), &info) == 0)
        return false; // a link that leads nowhere, a loop, a folder that may not be searched
    // A new name: the file is made in its folder, wherever that leads. Without a folder nothing is
    // made at all, and the open says so.
    const std::size_t slash = hostPath.rfind('/');
    const std::string folder = RealHostPath(hostPath.substr(0, slash));
    return folder.empty() || IsWithin(folder, realCard);
}

} // namespace

bool StaysOnItsCard(const std::string& hostPath)
{
    const std::string card = CardFolderOf(hostPath);
    if (card.empty())
        return true;
    const std::string realCard = RealHostPath(card);
    // A card that is gone holds nothing a write could reach through it.
    return realCard.empty() || LandsWithin(hostPath, realCard);
}

bool OpenedOnItsCard(const std::string& hostPath, int fd)
{
    const std::string card = CardFolderOf(hostPath);
    if (card.empty())
        return true;
    char opened[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), opened, sizeof opened - 1);
    if (length <= 0)
        return StaysOnItsCard(hostPath); // without the process's view of its files, the path's look stands
    const std::string realCard = RealHostPath(card);
    return !realCard.empty() && IsWithin(std::string(opened, static_cast<std::size_t>(length)), realCard);
}

bool IsStorageCardFolder(const std::string& hostFolder)
{
    std::lock_guard guard(Cards().lock);
    return Cards().hostFolders.count(hostFolder) != 0;
}

bool MarkStorageCard(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"\\/") != std::wstring::npos)
        return false;
    std::string hostName;
    if (!HostNameFromWide(name, hostName))
        return false;
    std::string folder = DeviceRoot() + "/" + hostName;
    ::mkdir(DeviceRoot().c_str(), 0777);
    ::mkdir(folder.c_str(), 0777);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::lock_guard guard(Cards().lock);
    Cards().hostFolders.insert(folder);
    return true;
}

} // namespace platform
