// Directory search (FindFirstFileW and friends) and the storage-card enumeration.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/files/host_files.h"
#include "platform/files/kernel_handles.h"
#include "platform/text/utf8.h"

namespace platform {
namespace {

class SearchObject : public KernelObject {
public:
    std::vector<WIN32_FIND_DATAW> m_records;
    size_t m_next = 0;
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
        } else if (*pattern == L'?' || (*pattern && std::towlower(*pattern) == std::towlower(*name))) {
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

bool NameBefore(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b)
{
    for (size_t i = 0;; ++i) {
        wint_t ca = std::towlower(a.cFileName[i]);
        wint_t cb = std::towlower(b.cFileName[i]);
        if (ca != cb)
            return ca < cb;
        if (!ca)
            return std::wcscmp(a.cFileName, b.cFileName) < 0;
    }
}

// The entries of one host folder whose names match `pattern`, sorted; false when the folder
// cannot be read.
bool ListFolder(const std::string& folder, const std::wstring& pattern, std::vector<WIN32_FIND_DATAW>& records)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* entry = ::readdir(dir)) {
        std::string hostName = entry->d_name;
        if (hostName == "." || hostName == ".." || hostName == kStorageCardMarker)
            continue;
        std::wstring name = WideFromHostName(hostName);
        if (!IsDeviceFileName(name) || !MatchesWildcard(pattern.c_str(), name.c_str()))
            continue;
        std::string path = folder + "/" + hostName;
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0)
            continue;
        records.push_back(RecordFor(path, info, name));
    }
    ::closedir(dir);
    std::sort(records.begin(), records.end(), NameBefore);
    return true;
}

HANDLE StartSearch(std::vector<WIN32_FIND_DATAW> records, LPWIN32_FIND_DATAW data)
{
    *data = records.front();
    auto search = std::make_shared<SearchObject>();
    search->m_records = std::move(records);
    search->m_next = 1;
    SetLastError(ERROR_SUCCESS);
    return AddKernelObject(search);
}

} // namespace

bool IsStorageCardFolder(const std::string& hostFolder)
{
    size_t slash = hostFolder.rfind('/');
    if (slash == std::string::npos || hostFolder.substr(0, slash) != DeviceRoot())
        return false;
    struct stat info {};
    return ::stat((hostFolder + "/" + kStorageCardMarker).c_str(), &info) == 0;
}

bool MarkStorageCard(const std::wstring& name)
{
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring::npos)
        return false;
    std::string hostName;
    if (!HostNameFromWide(name, hostName))
        return false;
    std::string folder = DeviceRoot() + "/" + hostName;
    ::mkdir(DeviceRoot().c_str(), 0777);
    ::mkdir(folder.c_str(), 0777);
    int fd = ::open((folder + "/" + kStorageCardMarker).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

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
        struct stat info {};
        std::string root = platform::DeviceRoot();
        if (::stat(root.c_str(), &info) != 0) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        return platform::StartSearch({platform::RecordFor(root, info, L"")}, data);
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
    std::vector<WIN32_FIND_DATAW> records;
    if (!platform::ListFolder(hostFolder, name, records)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    if (folderItself) {
        records.erase(
            std::remove_if(records.begin(), records.end(),
                           [](const WIN32_FIND_DATAW& r) { return !(r.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY); }),
            records.end());
    }
    if (records.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return platform::StartSearch(std::move(records), data);
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data)
{
    auto search = platform::FindKernelObjectOf<platform::SearchObject>(handle);
    if (!search || !data)
        return platform::FailWith(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    if (search->m_next >= search->m_records.size())
        return platform::FailWith(ERROR_NO_MORE_FILES);
    *data = search->m_records[search->m_next++];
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
    std::vector<WIN32_FIND_DATAW> records;
    platform::ListFolder(platform::DeviceRoot(), L"*", records);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [](const WIN32_FIND_DATAW& r) {
                                     return r.dwFileAttributes !=
                                         (r.dwFileAttributes | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
                                 }),
                  records.end());
    if (records.empty()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return INVALID_HANDLE_VALUE;
    }
    return platform::StartSearch(std::move(records), data);
}

BOOL FindNextFlashCard(HANDLE search, LPWIN32_FIND_DATAW data) { return FindNextFileW(search, data); }
