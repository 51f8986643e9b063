// The program the layer runs, as its entry installed it.
#include "platform/program_module.h"

#include <mutex>

namespace platform {
namespace {

struct InstalledState {
    std::mutex lock;
    ProgramModule module;
};

InstalledState& State()
{
    static InstalledState state;
    return state;
}

} // namespace

void InstallProgramModule(const ProgramModule& module)
{
    {
        InstalledState& state = State();
        std::lock_guard guard(state.lock);
        state.module = module;
    }
    // The block in use, if any, gives way to the program's own on its next use.
    ResetResources();
}

ProgramModule InstalledProgramModule()
{
    InstalledState& state = State();
    std::lock_guard guard(state.lock);
    return state.module;
}

} // namespace platform
