// Pushing a 5 MB file to Debian's obex_test over TCP: the program's path (ObexConnection through
// the platform's OBEX layer, 5000-byte writes) against obexftp, Debian's OBEX client, as the
// baseline, both to the same receiver in the same run. Each iteration is one whole session:
// connect, put, disconnect; the receiver is made ready for the next session outside the timing.
//
// What each side is timed by is the processor time its client spent on the session. A push is a
// ping-pong of some five thousand packets with the peer, so its elapsed time is mostly how soon
// the scheduler wakes each side, which swings by a third from run to run and more on a busy
// machine, while the part a client adds is the processor time it spends per packet. The elapsed
// time is reported beside it.
#include <benchmark/benchmark.h>

#include "bench/support/goals.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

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

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

double ProcessorSeconds(const rusage& usage) { return Seconds(usage.ru_utime) + Seconds(usage.ru_stime); }

double ThisProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `push` once per iteration, each against a receiver made ready beforehand; `push` answers
// whether its client said the push went through and sets the processor seconds the client spent.
void TimePushes(benchmark::State& state, const std::function<bool(double* clientSeconds)>& push)
{
    Setting& setting = TheSetting();
    double elapsed = 0;
    for (auto _ : state) {
        auto server = std::make_unique<obex_test_support::ObexTestServer>(setting.received);
        if (!server->Listening()) {
            state.SkipWithError("obex_test did not start");
            break;
        }
        double clientSeconds = 0;
        auto start = std::chrono::steady_clock::now();
        bool pushed = push(&clientSeconds);
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        server->Finish();
        if (!pushed || !SameAsSent()) {
            state.SkipWithError("the push failed");
            break;
        }
        state.SetIterationTime(clientSeconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
    state.counters["elapsed_ms"] =
        benchmark::Counter(elapsed * 1e3 / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

void BM_ProgramPath(benchmark::State& state)
{
    TheSetting();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    TimePushes(state, [](double* clientSeconds) {
        double start = ThisProcessSeconds();
        ObexConnection connection(obex_test_support::BindAddress(L"127.0.0.1:650"));
        int result = connection.Connect() == 0 ? connection.PutFile(kWorkFile) : -1;
        connection.Disconnect();
        *clientSeconds = ThisProcessSeconds() - start;
        return result == 0;
    });
    CoUninitialize();
}

void BM_ObexftpBaseline(benchmark::State& state)
{
    std::string file = (TheSetting(), platform::HostPathFromDevicePath(kWorkFile));
    TimePushes(state, [&](double* clientSeconds) {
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
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid)
            return false;
        *clientSeconds = ProcessorSeconds(usage);
        return WIFEXITED(status);
    });
}

// The time column is the client's processor time; elapsed_ms is the wall-clock time of a push.
BENCHMARK(BM_ProgramPath)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
BENCHMARK(BM_ObexftpBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);

} // namespace

// Judged by the manual time: the processor time each client spent.
SCRIVELARK_BENCHMARK_MAIN({"OBEX push of 5 MB", "BM_ProgramPath", "BM_ObexftpBaseline", 1.05, {}, bench::Clock::Elapsed})
