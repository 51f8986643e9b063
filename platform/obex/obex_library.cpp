/*
 * Fills a table of OBEX function pointers from a shared library opened at run time.
 * LoadObexLibrary does this once for the installed library and hands out the same table
 * afterwards, while OpenObexLibrary fills a caller's table from a named file.
 */
#include "platform/obex/obex_library.h"

#include <mutex>

#include "platform/shared_library.h"

namespace platform::obex {
namespace {

// The name the library is installed under (its soname), the one the linker would have recorded.
constexpr const char* kLibraryName = "libopenobex.so.2";
constexpr const char* kWhat = "OBEX library";

} // namespace

bool OpenObexLibrary(const char* fileName, ObexLibrary* table)
{
    // The chain stops at the first function that cannot be bound, so one missing name fails the
    // whole table.
    return OpenLibraryTable(fileName, kWhat, table, [&t = *table](auto bind) {
        return bind("OBEX_Init", t.Init) && bind("OBEX_Cleanup", t.Cleanup) &&
            bind("OBEX_SetUserData", t.SetUserData) && bind("OBEX_GetUserData", t.GetUserData) &&
            bind("OBEX_RegisterCTransport", t.RegisterCTransport) && bind("OBEX_SetTransportMTU", t.SetTransportMTU) &&
            bind("OBEX_TransportConnect", t.TransportConnect) && bind("OBEX_SetTimeout", t.SetTimeout) &&
            bind("OBEX_Work", t.Work) && bind("OBEX_Request", t.Request) &&
            bind("OBEX_CancelRequest", t.CancelRequest) && bind("OBEX_ObjectNew", t.ObjectNew) &&
            bind("OBEX_ObjectDelete", t.ObjectDelete) && bind("OBEX_ObjectAddHeader", t.ObjectAddHeader) &&
            bind("OBEX_ObjectGetNextHeader", t.ObjectGetNextHeader);
    });
}

const ObexLibrary* LoadObexLibrary()
{
    static std::once_flag once;
    static ObexLibrary table;
    static bool loaded = false;
    // Threads arriving during the first call wait for its result. A failure is remembered too:
    // later calls return nullptr without trying again.
    std::call_once(once, [] { loaded = OpenObexLibrary(kLibraryName, &table); });
    return loaded ? &table : nullptr;
}

} // namespace platform::obex
