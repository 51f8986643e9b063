/*
 * Wraps the dl functions: a failed load or lookup prints the reason to stderr and comes back as
 * null.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace platform {

void* OpenSharedLibrary(const char* fileName, const char* what)
{
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
    void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        std::fprintf(stderr, "scrivelark: cannot load the %s: %s\n", what, ::dlerror());
    return library;
}

void* SharedLibraryFunction(void* library, const char* name, const char* what)
{
    void* function = ::dlsym(library, name);
    if (function == nullptr)
        std::fprintf(stderr, "scrivelark: the %s lacks %s\n", what, name);
    return function;
}

// Functions looked up in the library must not be called after its last close.
void CloseSharedLibrary(void* library) { ::dlclose(library); }

} // namespace platform
