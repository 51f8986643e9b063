#include "app/EmbeddedFiles.h"

#include <filesystem>
#include <fstream>

bool InstallMissingFiles(const std::string& hostFolder, const std::vector<EmbeddedFile>& files)
{
    namespace fs = std::filesystem;
    bool ok = true;
    for (const EmbeddedFile& file : files) {
        fs::path target = fs::path(hostFolder) / file.relativePath;
        std::error_code error;
        if (fs::exists(target, error))
            continue;
        fs::create_directories(target.parent_path(), error);
        // Written beside the target and renamed, so an interrupted start leaves no half picture.
        fs::path partial = target;
        partial += ".partial";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes), static_cast<std::streamsize>(file.size));
        out.close();
        if (!out || (fs::rename(partial, target, error), error)) {
            fs::remove(partial, error);
            ok = false;
        }
    }
    return ok;
}
