#include "app/EmbeddedFiles.h"

#include "platform/file_replacement.h"
#include "platform/win32_file.h"

namespace {

// Makes each missing folder of `folder` (a device path ending in a backslash), outermost first.
void CreateFolders(const std::wstring& folder)
{
    for (std::size_t slash = folder.find(L'\\', 1); slash != std::wstring::npos; slash = folder.find(L'\\', slash + 1))
        CreateDirectoryW(folder.substr(0, slash).c_str(), nullptr);
}

} // namespace

bool InstallMissingFiles(const std::wstring& deviceFolder, const std::vector<EmbeddedFile>& files)
{
    bool ok = true;
    for (const EmbeddedFile& file : files) {
        std::wstring target = deviceFolder;
        for (const char* c = file.relativePath; *c; ++c)
            target += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
        if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        CreateFolders(target.substr(0, target.rfind(L'\\') + 1));
        // Replaced whole, so an interrupted start leaves no half picture.
        ok = platform::ReplaceFileContents(target.c_str(), file.bytes, file.size) && ok;
    }
    return ok;
}
