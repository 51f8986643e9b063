// A second start on the device folder of a running program, with and without the running one's
// storage card, each start a process of its own as the binary starts it: the second hands over
// and ends, and the card stays mounted in the first, its link and its record line in place, until
// the first ends. The program runs on the headless screen; its command line goes through the
// launcher's options and the launcher's run on the device root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/VellumoraIds.h"
#include "controls/WndFilePicker.h"
#include "platform/host/headless_screen.h"
#include "platform/launcher.h"
#include "platform/message_box/message_box_script.h"
#include "platform/message_box/screen_message_box.h"
#include "tests/ui/program_steps.h"

namespace {

namespace fs = std::filesystem;
using namespace ui_test;

// How long a start may take to say something or to end before the test gives up on it: far more
// than a start takes on a busy machine.
constexpr int kBoundMs = 60000;

// One start of the program in a child process. The test and the program's script talk through two
// pipes, a line at a time; the start's standard error goes to a file.
class Start {
public:
    using Steps = std::function<void(platform::HeadlessScript&, Start&)>;

    Start(const std::vector<std::string>& arguments, const fs::path& errorFile, const Steps& steps = {})
        : m_errorFile(errorFile)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            m_hear = toChild[0];
            m_say = fromChild[1];
            // The program waits for the test as long as the test runs; a test that ends closes
            // its end of the pipe.
            m_boundMs = -1;
            Run(arguments, steps);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_say = toChild[1];
        m_hear = fromChild[0];
    }

    ~Start()
    {
        for (int fd : {m_say, m_hear}) {
            if (fd >= 0)
                ::close(fd);
        }
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Start(const Start&) = delete;
    Start& operator=(const Start&) = delete;

    // A line to the other side.
    void Say(const std::string& line) const
    {
        std::string text = line + "\n";
        (void)!::write(m_say, text.data(), text.size());
    }

    // The next line from the other side; empty when it has closed its end or said nothing in time.
    std::string Hear() const
    {
        std::string line;
        char c = 0;
        while (Readable() && ::read(m_hear, &c, 1) == 1 && c != '\n')
            line += c;
        return line;
    }

    // The start's exit code once it has ended; -1 when it did not end in time (it is killed then)
    // or did not end by itself.
    int Ended()
    {
        bool closed = false; // the start closes its end of the pipe as it ends
        char c;
        while (!closed && Readable())
            closed = ::read(m_hear, &c, 1) != 1;
        if (m_pid <= 0)
            return -1;
        if (!closed)
            ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return closed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // What the start said on standard error.
    std::string Said() const { return ReadBytes(m_errorFile.string()); }

private:
    pid_t m_pid = -1;
    int m_say = -1;
    int m_hear = -1;
    int m_boundMs = kBoundMs;
    fs::path m_errorFile;

    bool Readable() const
    {
        pollfd p{m_hear, POLLIN, 0};
        return ::poll(&p, 1, m_boundMs) == 1;
    }

    // The child: the launcher's steps on the headless screen, then its exit code; 3 when the
    // script did not run through.
    [[noreturn]] void Run(const std::vector<std::string>& arguments, const Steps& steps)
    {
        int error = ::open(m_errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(error, 2);
        std::vector<const char*> argv{"scrivelark"};
        for (const std::string& argument : arguments)
            argv.push_back(argument.c_str());
        platform::LaunchOptions options;
        std::string problem;
        if (!platform::ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), &options, &problem) ||
            !platform::PrepareDeviceRoot(options.deviceRoot, &problem)) {
            std::fprintf(stderr, "scrivelark: %s\n", problem.c_str());
            ::_exit(2);
        }
        int code = 0;
        {
            platform::HeadlessScreen screen;
            platform::SetMessageBoxPresenter(platform::ShowMessageBoxOnScreen);
            platform::HeadlessScript script = screen.Script();
            if (steps)
                steps(script, *this);
            code = platform::RunOnDeviceRoot(options, [] { return AfxWinMain(); });
            if (!screen.ScriptDone() || screen.BlockedWithoutInput() || !screen.ScriptFailure().empty()) {
                std::fprintf(stderr, "the script did not run through (%zu steps left) %s\n", screen.StepsLeft(),
                             screen.ScriptFailure().c_str());
                for (const auto& box : platform::RecordedMessageBoxes())
                    std::fprintf(stderr, "box: %ls\n", box.request.text.c_str());
                code = 3;
            }
        }
        ::_exit(code);
    }
};

// A device folder as a user's earlier start left it: the skins, "My Documents" and the settings
// file, so that no first-start box is asked.
void PrepareDevice(const fs::path& root)
{
    fs::path program = root / "Program Files" / "Scrivelark";
    fs::create_directories(program / "Skins");
    fs::create_directories(root / "My Documents");
    fs::copy(fs::path(SCRIVELARK_TEST_DATA) / "../resources/skins", program / "Skins", fs::copy_options::recursive);
    WriteBytes((program / "Scrivelark.xml").string(), SettingsFileWith({}));
}

class SecondStartOnCards : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scrivelark-second-start-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        work = pattern;
        device = work / "device";
        card = work / "card";
        fs::create_directories(card);
        PrepareDevice(device);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(work, ignored);
    }

    bool CardShows() const
    {
        std::error_code failure;
        return fs::read_symlink(device / "Storage Card", failure) == card;
    }
    std::string Record() const { return ReadBytes((device / "Windows" / "StorageCards.txt").string()); }

    fs::path work;
    fs::path device;
    fs::path card;
};

TEST_F(SecondStartOnCards, LeavesTheRunningProgramsCardAlone)
{
    const std::string cardOption = "Storage Card=" + card.string();
    const std::string cardLine = "Storage Card\t" + card.string() + "\n";
    // The first start waits for the test between its start and a save onto the card.
    Start first({"--device", device.string(), "--storage-card", cardOption}, work / "first.err",
                [](platform::HeadlessScript& script, Start& start) {
                    script.Call([&start] {
                        start.Say("ready");
                        start.Hear();
                    });
                    Stroke(script, CPoint(100, 200), CPoint(250, 320))
                        .Call([] { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, kCmdFileSave, 0); })
                        .Call([] {
                            HWND browser = ::GetDlgItem(::GetActiveWindow(), 9001);
                            ::SetWindowTextW(::GetDlgItem(browser, WndFilePicker::kNameId),
                                             L"\\Storage Card\\sketch");
                            ::PostMessageW(::GetActiveWindow(), WM_COMMAND, IDOK, 0);
                        })
                        .Call([] { PostExit(); });
                });
    ASSERT_EQ(first.Hear(), "ready") << first.Said();
    ASSERT_TRUE(CardShows());
    ASSERT_EQ(Record(), cardLine);

    // A second start from a launcher or a file manager, then one that names the same card again.
    struct Row {
        const char* why;
        std::vector<std::string> arguments;
        bool toldAboutCards;
    } rows[] = {
        {"without the card", {"--device", device.string()}, false},
        {"with the same card", {"--device", device.string(), "--storage-card", cardOption}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        Start second(row.arguments, work / "second.err");
        EXPECT_EQ(second.Ended(), 0) << second.Said();
        EXPECT_TRUE(CardShows()) << "the running program's card link stays";
        EXPECT_EQ(Record(), cardLine) << "the record of the card stays";
        std::string said = second.Said();
        EXPECT_EQ(said.find("keeps its own storage cards") != std::string::npos, row.toldAboutCards) << said;
    }

    // The first program still saves onto its card, and as it ends its card's link goes.
    first.Say("go");
    EXPECT_EQ(first.Ended(), 0) << first.Said();
    EXPECT_TRUE(fs::is_regular_file(card / "sketch.jpg"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(device / "Storage Card")));
    EXPECT_FALSE(fs::exists(device / "Windows" / "StorageCards.txt"));
}

} // namespace
