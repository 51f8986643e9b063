// The desktop's mail composer as a send starts it: through an account (E-mail and FaceBook) and
// through the registry's mail program (mailto:). Once the composer has ended the program holds no
// finished child of it, however many sends it made; and a composer that cannot be started, or
// ends with a failure, is said on standard error, where the user can read why nothing opened.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/VellumoraIds.h"
#include "platform/testing/started_programs.h"
#include "platform/win32.h"
#include "tests/support/mail_drafts.h"
#include "tests/ui/program_fixture.h"
#include "tests/ui/program_steps.h"

namespace {

using test_support::ChooseInDialog;

namespace fs = std::filesystem;

constexpr int kAccountChoice = 1003;     // the e-mail dialog's account list
constexpr int kUploadAccountChoice = 1075;
constexpr int kUploadAddress = 1061;

void PostCommand(unsigned command) { ::PostMessageW(AfxGetMainWnd()->m_hWnd, WM_COMMAND, command, 0); }

// The children of this process with this command name, finished ones included: the state letter
// of each ("Z" for one that ended and was not reaped).
std::string ChildrenNamed(const std::string& name)
{
    std::string states;
    const std::string parent = std::to_string(::getpid());
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        std::size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size())
            continue;
        std::string rest = line.substr(close + 2); // "S PPID ..."
        std::string ppid = rest.substr(2, rest.find(' ', 2) - 2);
        if (line.substr(open + 1, close - open - 1) == name && ppid == parent)
            states += rest[0];
    }
    return states;
}

// Waits until no child of that name is left, running or finished, up to a bound far above the
// time a program this small takes to end. The children it found last.
std::string ChildrenLeft(const std::string& name)
{
    std::string left = ChildrenNamed(name);
    for (int look = 0; look < 1000 && !left.empty(); ++look) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        left = ChildrenNamed(name);
    }
    return left;
}

struct ComposerCase {
    const char* why;
    unsigned command;
    const wchar_t* account; // chosen in the dialog
    int composerStatus;     // -1: no composer installed
    const char* line;       // on standard error; empty for none
};

class MailComposerEnds : public ::testing::TestWithParam<ComposerCase> {
protected:
    void SetUp() override
    {
        ui_test::PlantSettings(program);
        test_support::AddMessageStore(L"Work", L"Work", L"SMTP", L"sketcher@example.org");
        std::string pattern = (fs::temp_directory_path() / "scrivelark-composer-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        const char* path = std::getenv("PATH");
        previousPath = path ? path : "/usr/bin:/bin";
        // The composer stands in for xdg-email: it says it ran, then ends with the case's status.
        // Without one installed, PATH holds only the folder, and the folder holds nothing.
        if (GetParam().composerStatus >= 0) {
            const std::string composer = folder + "/xdg-email";
            std::ofstream(composer) << "#!/bin/sh\n: > \"" << folder << "/ran.$$\"\nexit "
                                    << GetParam().composerStatus << "\n";
            ::chmod(composer.c_str(), 0755);
            ::setenv("PATH", (folder + ":" + previousPath).c_str(), 1);
        } else {
            ::setenv("PATH", folder.c_str(), 1);
        }
    }
    void TearDown() override
    {
        platform::testing::WaitForStartedPrograms();
        ::setenv("PATH", previousPath.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    int ComposerRuns() const
    {
        int runs = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            runs += entry.path().filename().string().rfind("ran.", 0) == 0;
        return runs;
    }

    ui_test::ProgramRun program;
    std::string folder;
    std::string previousPath;
};

TEST_P(MailComposerEnds, NoFinishedComposerStaysAndAFailureIsSaid)
{
    const ComposerCase& c = GetParam();
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"mailto\\Shell\\Open\\Command", 0, nullptr, 0, 0, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const std::wstring mailProgram = L"\"xdg-email.exe\" %1";
    RegSetValueExW(key, L"", 0, REG_SZ, reinterpret_cast<const BYTE*>(mailProgram.c_str()),
                   static_cast<DWORD>((mailProgram.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);

    ::testing::internal::CaptureStderr();
    platform::HeadlessScript script = program.Screen().Script();
    // Two sends in one run: each composer is reaped, not only the one before the next start.
    for (int send = 0; send < 2; ++send) {
        script.Call([&c] { PostCommand(c.command); });
        if (c.command == kCmdSendFacebook) {
            script.Call([&c] {
                ChooseInDialog(kUploadAccountChoice, c.account);
                ::SetDlgItemTextW(::GetActiveWindow(), kUploadAddress, L"upload@example.net");
            });
        } else {
            script.Call([&c] { ChooseInDialog(kAccountChoice, c.account); });
        }
        script.Key(VK_RETURN);
        if (c.composerStatus < 0 && std::wstring(c.account) != L"mailto:")
            script.Answer(IDOK); // the program says the message could not be composed
    }
    script.Call([] { ui_test::PostExit(); });
    EXPECT_EQ(program.Run(), 0);
    EXPECT_EQ(program.Screen().ScriptFailure(), "");
    EXPECT_TRUE(program.Screen().ScriptDone());

    if (c.composerStatus >= 0) {
        // Each composer ran to its end; none stays a finished child of the program.
        for (int look = 0; look < 1000 && ComposerRuns() < 2; ++look)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(ComposerRuns(), 2);
        EXPECT_EQ(ChildrenLeft("xdg-email"), "") << "a finished composer is reaped";
    }
    platform::testing::WaitForStartedPrograms();
    const std::string said = ::testing::internal::GetCapturedStderr();
    std::string expected;
    if (c.line[0] != '\0')
        expected = std::string(c.line) + "\n" + c.line + "\n";
    std::string lines; // the program's own lines among whatever else was said
    for (std::size_t at = said.find("scrivelark: "); at != std::string::npos; at = said.find("scrivelark: ", at + 1))
        lines += said.substr(at, said.find('\n', at) + 1 - at);
    EXPECT_EQ(lines, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sends, MailComposerEnds,
    ::testing::Values(ComposerCase{"Account", kCmdSendEmail, L"Work", 0, ""},
                      ComposerCase{"Upload", kCmdSendFacebook, L"Work", 0, ""},
                      ComposerCase{"Mailto", kCmdSendEmail, L"mailto:", 0, ""},
                      // xdg-email's status when no composer it knows is installed.
                      ComposerCase{"ComposerFails", kCmdSendEmail, L"Work", 3,
                                   "scrivelark: the mail composer could not be started: xdg-email ended with status 3"},
                      ComposerCase{"MailtoComposerFails", kCmdSendEmail, L"mailto:", 3,
                                   "scrivelark: the mail composer could not be started: xdg-email ended with status 3"},
                      ComposerCase{"NoComposer", kCmdSendEmail, L"Work", -1,
                                   "scrivelark: the mail composer could not be started: xdg-email is not installed"},
                      ComposerCase{"MailtoNoComposer", kCmdSendEmail, L"mailto:", -1,
                                   "scrivelark: the mail composer could not be started: xdg-email is not installed"}),
    [](const ::testing::TestParamInfo<ComposerCase>& info) { return std::string(info.param.why); });

} // namespace
