// The program's command line: the arguments after the program's name, as the launcher got them.
// The framework's CWinApp::ParseCommandLine reads them. Internal to the platform layer.
#pragma once

#include <string>
#include <vector>

namespace platform {

void SetCommandLine(const std::vector<std::wstring>& arguments);
// Narrow arguments (UTF-8, as the host gives them) after the program's name.
void SetCommandLine(int argc, const char* const* argv);
const std::vector<std::wstring>& CommandLineArguments();

} // namespace platform
