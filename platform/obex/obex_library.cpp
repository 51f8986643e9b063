#include "platform/obex/obex_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace platform::obex {
namespace {

// The name the library is installed under (its soname), the one the linker would have recorded.
constexpr const char* kLibraryName = "libopenobex.so.2";

template <typename Function>
bool Bind(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr)
        std::fprintf(stderr, "scrivelark: the OBEX library lacks %s\n", name);
    return function != nullptr;
}

} // namespace

bool OpenObexLibrary(const char* fileName, ObexLibrary* table)
{
    *table = ObexLibrary{};
    void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "scrivelark: cannot load the OBEX library: %s\n", ::dlerror());
        return false;
    }
    bool complete = Bind(library, "OBEX_Init", table->Init) && Bind(library, "OBEX_Cleanup", table->Cleanup) &&
        Bind(library, "OBEX_SetUserData", table->SetUserData) &&
        Bind(library, "OBEX_GetUserData", table->GetUserData) &&
        Bind(library, "OBEX_RegisterCTransport", table->RegisterCTransport) &&
        Bind(library, "OBEX_SetTransportMTU", table->SetTransportMTU) &&
        Bind(library, "OBEX_TransportConnect", table->TransportConnect) &&
        Bind(library, "OBEX_SetTimeout", table->SetTimeout) && Bind(library, "OBEX_Work", table->Work) &&
        Bind(library, "OBEX_Request", table->Request) && Bind(library, "OBEX_CancelRequest", table->CancelRequest) &&
        Bind(library, "OBEX_ObjectNew", table->ObjectNew) && Bind(library, "OBEX_ObjectDelete", table->ObjectDelete) &&
        Bind(library, "OBEX_ObjectAddHeader", table->ObjectAddHeader) &&
        Bind(library, "OBEX_ObjectGetNextHeader", table->ObjectGetNextHeader);
    if (!complete) {
        *table = ObexLibrary{};
        ::dlclose(library);
    }
    return complete;
}

const ObexLibrary* LoadObexLibrary()
{
    static std::once_flag once;
    static ObexLibrary table;
    static bool loaded = false;
    std::call_once(once, [] { loaded = OpenObexLibrary(kLibraryName, &table); });
    return loaded ? &table : nullptr;
}

} // namespace platform::obex
