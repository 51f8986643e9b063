// The program as the platform layer runs it: its file on the device, its compiled resources and
// the folders it expects. The program's entry, and every test or benchmark that runs the program's
// code, installs it with platform::InstallProgramModule before anything else.
#pragma once

#include "platform/program_module.h"

platform::ProgramModule TheProgramModule();

// The device folder the program's skins are installed into on first start.
constexpr const wchar_t* kProgramSkinsFolder = L"\\Program Files\\Scrivelark\\Skins\\";
