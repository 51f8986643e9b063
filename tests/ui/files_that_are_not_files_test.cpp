// A named pipe where the program expects one of the files it reads at start: the program neither
// waits for a writer nor reads from it, but treats it as a file it cannot read, and its window
// appears at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "controls/WndDrawPad.h"
#include "platform/message_box/message_box_script.h"
#include "platform/messaging/message_stores.h"
#include "settings/Settings.h"
#include "tests/ui/program_steps.h"

namespace {

using namespace ui_test;

constexpr auto kBound = std::chrono::seconds(2);

bool IsPipe(const std::string& hostPath)
{
    struct stat info {};
    return ::lstat(hostPath.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Stands by while the program starts. Should the start still be waiting after the bound, it
// opens every pipe for writing and closes it again, so that a reader blocked on one gets the end
// of its file and the test ends with a failure instead of hanging.
class PipeWatch {
public:
    explicit PipeWatch(std::vector<std::string> pipes) : m_pipes(std::move(pipes))
    {
        m_thread = std::thread([this] { Watch(); });
    }
    ~PipeWatch()
    {
        Appeared();
        m_thread.join();
    }
    void Appeared()
    {
        std::lock_guard guard(m_lock);
        m_appeared = true;
        m_changed.notify_all();
    }
    bool TimedOut() const { return m_timedOut; }

private:
    void Watch()
    {
        std::unique_lock guard(m_lock);
        if (m_changed.wait_for(guard, kBound, [&] { return m_appeared; }))
            return;
        m_timedOut = true;
        while (!m_changed.wait_for(guard, std::chrono::milliseconds(50), [&] { return m_appeared; })) {
            for (const std::string& pipe : m_pipes) {
                int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
        }
    }

    std::vector<std::string> m_pipes;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_appeared = false;
    std::atomic<bool> m_timedOut{false};
    std::thread m_thread;
};

constexpr const char* kOpenedPicture = "\\My Documents\\opened.bmp";
constexpr const char* kDocument = "\\My Documents\\sketch.jpg";

struct PipeCase {
    const char* name;
    const char* pipe;                  // the device path that is a named pipe
    const wchar_t* box;                // what the start says about it, or null
    bool startEnds;                    // the box ends the start (a document that cannot be opened)
    bool settingsPlanted;              // a settings file in place, so that a start asks nothing
    SettingChanges settings;           // what that file holds besides the defaults
    std::function<void()> whileRunning; // looks at the running program
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class PipeInPlaceOfAFile : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipeInPlaceOfAFile, TheWindowAppearsAtOnceAndThePipeIsAFileThatCannotBeRead)
{
    const PipeCase& c = GetParam();
    ProgramRun program;
    if (c.settingsPlanted) {
        PlantSettings(program, c.settings);
    }
    // A store whose record is the pipe, for the row that needs one.
    if (std::string(c.pipe).find("store.txt") != std::string::npos) {
        ASSERT_TRUE(platform::WriteMessageStore({L"Work", L"Work mail", L"SMTP", GUID{}}));
    }
    const std::string pipe = program.HostPath(c.pipe);
    std::filesystem::create_directories(std::filesystem::path(pipe).parent_path());
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    platform::ClearRecordedMessageBoxes();

    PipeWatch watch({pipe});
    bool ran = false;
    platform::HeadlessScript script = program.Screen().Script();
    script.Call([&] { watch.Appeared(); });
    if (c.box != nullptr)
        script.Answer(IDOK);
    if (!c.startEnds) {
        script.Call([&] {
            ran = true;
            if (c.whileRunning)
                c.whileRunning();
            PostExit();
        });
    }
    std::vector<std::wstring> arguments;
    if (std::string(c.pipe) == kDocument)
        arguments.push_back(L"\\My Documents\\sketch.jpg");
    int result = program.Run(arguments);
    EXPECT_FALSE(watch.TimedOut()) << "nothing was shown within " << kBound.count() << " s";
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_FALSE(program.Screen().BlockedWithoutInput());
    EXPECT_EQ(ran, !c.startEnds);
    if (!c.startEnds) {
        EXPECT_EQ(result, 0);
    }
    const auto& boxes = platform::RecordedMessageBoxes();
    if (c.box == nullptr) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].request.text, c.box);
    }
    // No pipe is ever replaced, not even where the program writes its own file anew at every start
    // (the settings file, the send log): whatever reads the pipe would be cut off.
    EXPECT_TRUE(IsPipe(pipe));
}

INSTANTIATE_TEST_SUITE_P(
    Program, PipeInPlaceOfAFile,
    ::testing::Values(
        // The registry runs on its defaults in memory: the mail transports are there.
        PipeCase{"Registry", "\\Windows\\Registry.txt", nullptr, false, true, {},
                 [] {
                     HKEY key = nullptr;
                     EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\SOFTWARE\\Microsoft\\Inbox\\Svc\\SMS", 0,
                                             KEY_READ, &key),
                               ERROR_SUCCESS);
                     RegCloseKey(key);
                 }},
        PipeCase{"SettingsFile", kSettingsFile, L"No Config file. Using Default", false, false, {}, nullptr},
        PipeCase{"SendLog", "\\Program Files\\Scrivelark\\scrivelog.txt", nullptr, false, true, {}, nullptr},
        PipeCase{"SkinPicture", "\\Program Files\\Scrivelark\\Skins\\Renaissance\\menu-sl-file.bmp", nullptr, false,
                 true, {}, nullptr},
        // The account whose record cannot be read is not one of the stores.
        PipeCase{"MailAccountRecord", "\\Windows\\Messaging\\Work\\store.txt", nullptr, false, true, {},
                 [] { EXPECT_FALSE(platform::FindMessageStore(L"Work").has_value()); }},
        PipeCase{"DocumentOnTheCommandLine", kDocument, L"Access to the file was denied.", true, true, {}, nullptr},
        // The last opened picture is loaded at start; one that cannot be read is reported as any
        // picture that cannot be loaded, and the canvas stays as new.
        PipeCase{"LastOpenedPicture", kOpenedPicture, L"Error Load BMP:\n'\\My Documents\\opened.bmp'", false, true,
                 {{"StartOpt", "2"}, {"LastOpenFile", "\\My Documents\\opened.bmp"}},
                 [] { EXPECT_FALSE(View()->GetCanvas()->IsModified()); }}));

} // namespace
