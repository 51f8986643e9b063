// Loads the GMime module from where the build put it (SCRIVELARK_MIME_MODULE, an absolute path set
// by the build), or from beside the running program when the program was moved with it.
#include "platform/messaging/mime_module.h"

#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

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

void* OpenModule()
{
    const std::string built = SCRIVELARK_MIME_MODULE;
    if (void* handle = ::dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL))
        return handle;
    std::string firstError = ::dlerror();
    std::string beside = BesideTheProgram(built);
    if (void* handle = beside.empty() ? nullptr : ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL))
        return handle;
    std::fprintf(stderr, "scrivelark: cannot load the mail module: %s\n", firstError.c_str());
    return nullptr;
}

MimeModule Load()
{
    MimeModule module;
    void* handle = OpenModule();
    if (!handle)
        return module;
    module.parseAddressList = reinterpret_cast<ParseAddressListEntry>(::dlsym(handle, "scrivelark_parse_address_list"));
    module.buildDraftMessage =
        reinterpret_cast<BuildDraftMessageEntry>(::dlsym(handle, "scrivelark_build_draft_message"));
    if (!module.parseAddressList || !module.buildDraftMessage) {
        std::fprintf(stderr, "scrivelark: the mail module lacks its entry points\n");
        return MimeModule{};
    }
    return module; // the module stays loaded for the life of the process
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
