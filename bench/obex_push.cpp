// Pushing a 5 MB file to Debian's obex_test over TCP: the program's path (ObexConnection through
// the platform's OBEX layer, 5000-byte writes) against obexftp, Debian's OBEX client, as the
// baseline, both to the same receiver in the same run. Each iteration is one whole session:
// connect, put, disconnect; the receiver is made ready for the next session outside the timing.
#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/device.h"
#include "sending/ObexConnection.h"
#include "tests/obex/obex_peers.h"

namespace {

constexpr std::size_t kFileSize = 5 * 1024 * 1024;
constexpr const wchar_t* kWorkFile = L"\\tmpmms.jpg";

struct Setting {
    std::string root;
    std::string received;
    Setting()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "scrivelark-bench-XXXXXX").string();
        root = mkdtemp(pattern.data());
        received = root + "/received";
        std::filesystem::create_directories(received);
        platform::SetDeviceRoot(root);
        obex_test_support::WriteDeviceFile(kWorkFile, kFileSize);
    }
    ~Setting() { std::filesystem::remove_all(root); }
};

Setting& TheSetting()
{
    static Setting setting;
    return setting;
}

bool SameAsSent() { return std::filesystem::file_size(TheSetting().received + "/tmpmms.jpg") == kFileSize; }

// Times `push` once per iteration, each against a receiver made ready outside the timing; `push`
// answers whether its client said the push went through.
void TimePushes(benchmark::State& state, const std::function<bool()>& push)
{
    Setting& setting = TheSetting();
    for (auto _ : state) {
        state.PauseTiming();
        auto server = std::make_unique<obex_test_support::ObexTestServer>(setting.received);
        if (!server->Listening()) {
            state.SkipWithError("obex_test did not start");
            break;
        }
        state.ResumeTiming();
        bool pushed = push();
        state.PauseTiming();
        server->Finish();
        if (!pushed || !SameAsSent()) {
            state.SkipWithError("the push failed");
            break;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_ProgramPath(benchmark::State& state)
{
    TheSetting();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TimePushes(state, [] {
        ObexConnection connection(obex_test_support::BindAddress(L"127.0.0.1:650"));
        int result = connection.Connect() == 0 ? connection.PutFile(kWorkFile) : -1;
        connection.Disconnect();
        return result == 0;
    });
    CoUninitialize();
}

void BM_ObexftpBaseline(benchmark::State& state)
{
    std::string file = (TheSetting(), platform::HostPathFromDevicePath(kWorkFile));
    TimePushes(state, [&] {
        pid_t pid = fork();
        if (pid == 0) {
            if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr))
                _exit(127);
            // No target (object push), no connection id, no folder changes: a plain put.
            execlp("obexftp", "obexftp", "-n", "127.0.0.1", "-U", "none", "-H", "-S", "-p", file.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status);
    });
}

BENCHMARK(BM_ProgramPath)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ObexftpBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

} // namespace

SCRIVELARK_BENCHMARK_MAIN({"OBEX push of 5 MB", "BM_ProgramPath", "BM_ObexftpBaseline", 1.05})
