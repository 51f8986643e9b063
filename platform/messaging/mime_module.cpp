// Loads the GMime module from where the build put it (SCRIVELARK_MIME_MODULE, an absolute path set
// by the build), or from beside the running program when the program was moved with it.
#include "platform/messaging/mime_module.h"

#include <mutex>
#include <string>
#include <unistd.h>

#include "platform/shared_library.h"

namespace platform {
namespace {

std::string BesideTheProgram(const std::string& builtPath)
{
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string folder(self, static_cast<std::size_t>(n));
    folder.erase(folder.rfind('/') + 1);
    return folder + builtPath.substr(builtPath.rfind('/') + 1);
}

// The built path while it is there; otherwise the copy beside the program, if any. When neither is
// there the built path is tried anyway, so that the message names the place the build expects.
std::string ModulePath()
{
    const std::string built = SCRIVELARK_MIME_MODULE;
    if (::access(built.c_str(), F_OK) == 0)
        return built;
    std::string beside = BesideTheProgram(built);
    if (!beside.empty() && ::access(beside.c_str(), F_OK) == 0)
        return beside;
    return built;
}

MimeModule Load()
{
    MimeModule module;
    // The module stays loaded for the life of the process.
    OpenLibraryTable(ModulePath().c_str(), "mail module", &module, [&module](auto bind) {
        return bind("scrivelark_parse_address_list", module.parseAddressList) &&
               bind("scrivelark_build_draft_message", module.buildDraftMessage);
    });
    return module;
}

} // namespace

const MimeModule* LoadMimeModule()
{
    static std::once_flag once;
    static MimeModule module;
    std::call_once(once, [] { module = Load(); });
    return module.parseAddressList ? &module : nullptr;
}

} // namespace platform
