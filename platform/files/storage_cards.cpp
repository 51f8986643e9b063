// Storage cards: folders of the device root that the launcher (or a test) marks as cards. The list
// lives in the layer, not in the cards: showing a card writes nothing into it.
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <string>

#include "platform/text/utf8.h"
#include "platform/device.h"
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

} // namespace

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
