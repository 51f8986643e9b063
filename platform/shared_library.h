// Libraries of the system opened on first use instead of linked: a start does not pay for loading
// a library that only some command needs, and a missing one fails that command alone. The
// functions are the library's own, called through pointers to them.
#pragma once

namespace platform {

// Opens the installed library of that file name (its soname) and keeps it loaded for the life of
// the process; nullptr, with "scrivelark: cannot load the WHAT: REASON" on stderr, when it cannot
// be opened.
void* OpenSharedLibrary(const char* fileName, const char* what);

// Lets go of a library opened above (one that lacks a function it must have).
void CloseSharedLibrary(void* library);

// The library's function of that name; nullptr, said on stderr, when it has none.
void* SharedLibraryFunction(void* library, const char* name, const char* what);

// The same into a pointer of the function's own type; false when the library has none.
template <typename Function>
bool BindLibraryFunction(void* library, const char* name, Function& function, const char* what)
{
    function = reinterpret_cast<Function>(SharedLibraryFunction(library, name, what));
    return function != nullptr;
}

// Opens a library into a table of its functions: `bindAll(bind)` fills the table, calling
// `bind(name, member)` for each function and answering whether every one was found. On any failure
// the table is left empty, the library let go, and false returned.
template <typename Table, typename BindAll>
bool OpenLibraryTable(const char* fileName, const char* what, Table* table, BindAll bindAll)
{
    *table = Table{};
    void* library = OpenSharedLibrary(fileName, what);
    if (library == nullptr)
        return false;
    auto bind = [library, what](const char* name, auto& function) {
        return BindLibraryFunction(library, name, function, what);
    };
    if (bindAll(bind))
        return true;
    *table = Table{};
    CloseSharedLibrary(library);
    return false;
}

} // namespace platform
