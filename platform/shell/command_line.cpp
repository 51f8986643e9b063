/*
 * Holds one process-wide argument list, which each setter replaces whole and the getter returns by
 * reference.
 */
#include "platform/shell/command_line.h"

#include "platform/afx_string.h"

namespace platform {
namespace {

std::vector<std::wstring>& Arguments()
{
    static std::vector<std::wstring> arguments;
    return arguments;
}

} // namespace

void SetCommandLine(const std::vector<std::wstring>& arguments) { Arguments() = arguments; }

void SetCommandLine(int argc, const char* const* argv)
{
    std::vector<std::wstring> arguments;
    // Argument 0 is skipped, so an argc of 0 or 1 stores an empty list.
    for (int i = 1; i < argc; ++i)
        arguments.push_back(CString(argv[i]).Str());
    SetCommandLine(arguments);
}

const std::vector<std::wstring>& CommandLineArguments() { return Arguments(); }

} // namespace platform
