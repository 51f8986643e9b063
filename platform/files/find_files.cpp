// Directory search (FindFirstFileW and friends) and the storage-card enumeration.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/files/kernel_handles.h"
#include "platform/text/character_locale.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

// One search: the host names of the matching entries, in one block and sorted, each looked at
// (stat) only when it is handed out. A folder of 100,000 files then costs its names' bytes and an
// index, not a full record per file, and an entry removed meanwhile is simply left out. The folder
// stays open while the search lasts, so that each entry is looked up by its name in the folder
// rather than by walking its whole path again.
class SearchObject : public KernelObject {
public:
    ~SearchObject() override
    {
        if (m_folderFd >= 0)
            ::close(m_folderFd);
    }

    std::string m_folder;               // the host folder the names are in
    int m_folderFd = -1;                // that folder, open; -1 when it could not be opened
    std::string m_names;                // the names, each ended by '\0'
    std::vector<std::uint32_t> m_order; // where each name starts, sorted by name
    size_t m_next = 0;
    DWORD m_required = 0; // attributes an entry must all have to be handed out
    std::string m_path;   // the entry being handed out, its buffer kept from entry to entry
};

bool MatchesWildcard(const wchar_t* pattern, const wchar_t* name)
{
    // Iterative matcher with one backtrack point for the last star: linear in practice.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' || (*pattern && LowerCase(*pattern) == LowerCase(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == L'*')
        ++pattern;
    return *pattern == L'\0';
}

WIN32_FIND_DATAW RecordFor(const std::string& hostPath, const struct stat& info, const std::wstring& name)
{
    WIN32_FIND_DATAW record{};
    record.dwFileAttributes = AttributesFromStat(hostPath, info);
    record.ftCreationTime = FileTimeFromTimespec(info.st_mtim);
    record.ftLastAccessTime = FileTimeFromTimespec(info.st_atim);
    record.ftLastWriteTime = FileTimeFromTimespec(info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        auto size = static_cast<unsigned long long>(info.st_size);
        record.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        record.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    record.dwOID = static_cast<DWORD>(info.st_ino);
    size_t length = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
    std::wmemcpy(record.cFileName, name.data(), length);
    record.cFileName[length] = L'\0';
    return record;
}

// The matching entries of one host folder, sorted by the names' characters as the file browser's
// list compares them (UTF-8 sorts as its code points do), so that a list inserting rows in name
// order appends each one; false when the folder cannot be read.
bool ListFolder(const std::string& folder, const std::wstring& pattern, SearchObject& search)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    search.m_folder = folder;
    search.m_folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dirent* entry = ::readdir(dir)) {
        const char* hostName = entry->d_name;
        if (std::strcmp(hostName, ".") == 0 || std::strcmp(hostName, "..") == 0)
            continue;
        std::wstring name = WideFromHostName(hostName);
        if (!IsDeviceFileName(name) || !MatchesWildcard(pattern.c_str(), name.c_str()))
            continue;
        search.m_order.push_back(static_cast<std::uint32_t>(search.m_names.size()));
        search.m_names.append(hostName);
        search.m_names.push_back('\0');
    }
    ::closedir(dir);
    const char* names = search.m_names.data();
    std::sort(search.m_order.begin(), search.m_order.end(),
              [names](std::uint32_t a, std::uint32_t b) { return std::strcmp(names + a, names + b) < 0; });
    return true;
}

// The search's next entry that still exists and has the attributes asked for; false at the end.
bool NextRecord(SearchObject& search, WIN32_FIND_DATAW& record)
{
    while (search.m_next < search.m_order.size()) {
        const char* hostName = search.m_names.data() + search.m_order[search.m_next++];
        std::string& path = search.m_path;
        path.assign(search.m_folder).append(1, '/').append(hostName);
        struct stat info {};
        int found = search.m_folderFd >= 0 ? ::fstatat(search.m_folderFd, hostName, &info, 0)
                                           : ::stat(path.c_str(), &info);
        if (found != 0)
            continue;
        record = RecordFor(path, info, WideFromHostName(hostName));
        if ((record.dwFileAttributes & search.m_required) == search.m_required)
            return true;
    }
    return false;
}

// Hands out the search's first entry and keeps the search for FindNextFileW; fails with `none`
// when it has no entry.
HANDLE StartSearch(std::shared_ptr<SearchObject> search, LPWIN32_FIND_DATAW data, DWORD none)
{
    if (!NextRecord(*search, *data)) {
        SetLastError(none);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return AddKernelObject(std::move(search));
}

} // namespace

} // namespace platform

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring text = pattern;
    for (wchar_t& c : text) {
        if (c == L'/')
            c = L'\\';
    }
    if (text.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A path ending in a backslash names the folder itself.
    bool folderItself = text.back() == L'\\';
    while (text.size() > 1 && text.back() == L'\\')
        text.pop_back();
    if (text == L"\\") {
        // The root itself: one record, nameless, of the folder that stands for it.
        struct stat info {};
        std::string root = platform::DeviceRoot();
        if (::stat(root.c_str(), &info) != 0) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        *data = platform::RecordFor(root, info, L"");
        SetLastError(ERROR_SUCCESS);
        return platform::AddKernelObject(std::make_shared<platform::SearchObject>());
    }
    size_t cut = text.rfind(L'\\');
    std::wstring folder = cut == std::wstring::npos ? std::wstring() : text.substr(0, cut);
    std::wstring name = cut == std::wstring::npos ? text : text.substr(cut + 1);
    if (folder.find_first_of(L"*?") != std::wstring::npos) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    if (name == L"*.*")
        name = L"*";
    std::string hostFolder = platform::HostPathFromDevicePath(folder.empty() ? L"\\" : folder);
    struct stat folderInfo {};
    if (::stat(hostFolder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<platform::SearchObject>();
    if (!platform::ListFolder(hostFolder, name, *search)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (folderItself)
        search->m_required = FILE_ATTRIBUTE_DIRECTORY;
    return platform::StartSearch(std::move(search), data, ERROR_FILE_NOT_FOUND);
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data)
{
    auto search = platform::FindKernelObjectOf<platform::SearchObject>(handle);
    if (!search || !data)
        return platform::FailWith(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    if (!platform::NextRecord(*search, *data))
        return platform::FailWith(ERROR_NO_MORE_FILES);
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    if (!platform::FindKernelObjectOf<platform::SearchObject>(handle))
        return platform::FailWith(ERROR_INVALID_HANDLE);
    platform::RemoveKernelObject(handle);
    return TRUE;
}

HANDLE FindFirstFlashCard(LPWIN32_FIND_DATAW data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // A card is a folder the layer marks with both of these attributes.
    auto search = std::make_shared<platform::SearchObject>();
    platform::ListFolder(platform::DeviceRoot(), L"*", *search);
    search->m_required = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
    return platform::StartSearch(std::move(search), data, ERROR_NO_MORE_FILES);
}

BOOL FindNextFlashCard(HANDLE search, LPWIN32_FIND_DATAW data) { return FindNextFileW(search, data); }
