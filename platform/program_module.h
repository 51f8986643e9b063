// What the program tells the layer about itself before it starts: where its file lives on the
// device, its compiled resources and the device folders it expects. The layer knows nothing of the
// program it runs; the program's entry (or a test's fixture) installs this first.
#pragma once

#include <string>
#include <vector>

#include "platform/win32_resource.h"

namespace platform {

struct ProgramModule {
    // The program file's device path ("\Program Files\Name\Name.exe"): GetModuleFileName's answer,
    // the file the version block belongs to, and a folder that every start makes.
    std::wstring fileName;
    // The program's compiled resources, used in place: the bytes must outlive the program.
    ResourceBlock resources{nullptr, 0};
    // Further device folders every start makes when they are missing ("\Program Files\Name\Skins").
    std::vector<std::wstring> folders;
};

// Makes `module` the program the layer runs: the module's resources become the current ones (as
// ResetResources brings back) and GetModuleFileName names its file. A block that does not read
// leaves the module without resources.
void InstallProgramModule(const ProgramModule& module);

// The installed program; empty (no file name, no resources, no folders) until one is installed.
ProgramModule InstalledProgramModule();

} // namespace platform
