// ShellExecuteEx: URLs and documents reach the desktop's opener, the device's mail program the
// desktop's composer, and a device program its arguments, each as one argument vector split by the
// platform's command-line rules, whatever quotes, dollars or semicolons the texts hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/device.h"
#include "platform/shell/host_programs.h"
#include "platform/testing/started_programs.h"
#include "platform/win32.h"
#include "tests/support/recording_programs.h"

namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

struct SplitCase {
    const wchar_t* text;
    std::vector<std::wstring> arguments;
};

TEST(SplitCommandLine, FollowsThePlatformRules)
{
    const SplitCase cases[] = {
        {L"", {}},
        {L"  \t ", {}},
        {L"a  b\tc ", {L"a", L"b", L"c"}},
        {L"\"a b c\" d e", {L"a b c", L"d", L"e"}},
        // A backslash before a double quote escapes it; a lone pair of quotes is an empty argument.
        {L"\"ab\\\"c\" \"\\\\\" d \"\"", {L"ab\"c", L"\\", L"d", L""}},
        // Backslashes before anything but a double quote stay as they are.
        {L"a\\\\\\b d\"e f\"g h", {L"a\\\\\\b", L"de fg", L"h"}},
        // 2n+1 backslashes and a quote: n backslashes and a literal quote.
        {L"a\\\\\\\"b c d", {L"a\\\"b", L"c", L"d"}},
        // 2n backslashes and a quote: n backslashes, and the quote opens a quoted part.
        {L"a\\\\\\\\\"b c\" d e", {L"a\\\\b c", L"d", L"e"}},
        // Inside quotes two double quotes give one.
        {L"\"say \"\"hi\"\"\" x", {L"say \"hi\"", L"x"}},
        // A quoted part left open runs to the end.
        {L"a \"b c", {L"a", L"b c"}},
        {L"-to \"x@y.z\" -subject \"Scrivelark Drawing\" -attach \"\\Program Files\\Scrivelark\\tmpmms.jpg\"",
         {L"-to", L"x@y.z", L"-subject", L"Scrivelark Drawing", L"-attach",
          L"\\Program Files\\Scrivelark\\tmpmms.jpg"}},
        // Nothing a command interpreter would read is special here.
        {L"$HOME;rm `x` |y &z", {L"$HOME;rm", L"`x`", L"|y", L"&z"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(platform::SplitCommandLine(c.text), c.arguments) << "text: " << testing::PrintToString(c.text);
}

// A device root whose host folder holds a double quote, a dollar sign and a semicolon, and
// stand-ins for the desktop's opener and composer first on PATH.
class ShellExecute : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "scrivelark-shell \"$HOME;x-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        previousRoot = platform::DeviceRoot();
        platform::SetDeviceRoot(root);
        fs::create_directories(root + "/My Documents");
    }
    void TearDown() override
    {
        platform::SetDeviceRoot(previousRoot);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    BOOL Execute(LPCWSTR file, LPCWSTR parameters = nullptr, LPCWSTR verb = L"open",
                 DWORD size = sizeof(SHELLEXECUTEINFO))
    {
        info = SHELLEXECUTEINFO{};
        info.cbSize = size;
        info.lpVerb = verb;
        info.lpFile = file;
        info.lpParameters = parameters;
        info.nShow = SW_SHOWNORMAL;
        return ShellExecuteEx(&info);
    }
    int ShellResult() const { return static_cast<int>(reinterpret_cast<INT_PTR>(info.hInstApp)); }

    test_support::RecordingPrograms programs{{"xdg-open", "xdg-email"}};
    std::string root;
    std::string previousRoot;
    SHELLEXECUTEINFO info{};
};

TEST_F(ShellExecute, MailProgramOpensTheComposerWithTheWorkFileAsOneArgument)
{
    // The registry's cleaned mailto program stays quoted; the attachment's device path holds a
    // double quote (escaped by the platform's rules), a dollar sign and a semicolon.
    ASSERT_TRUE(Execute(L"\"xdg-email.exe\"",
                        L"-to \"sketch@example.org\" -subject \"Scrivelark Drawing\" -attach "
                        L"\"\\My Documents\\it\\\"s $HOME; ok.jpg\""));
    EXPECT_GT(ShellResult(), 32);
    EXPECT_EQ(programs.Calls("xdg-email"),
              (std::vector<Arguments>{{"--utf8", "--to", "sketch@example.org", "--subject", "Scrivelark Drawing",
                                       "--attach", root + "/My Documents/it\"s $HOME; ok.jpg"}}));
    EXPECT_TRUE(programs.Calls("xdg-open").empty());
}

TEST_F(ShellExecute, MailProgramKeepsNonAsciiTextsAndLeavesOutEmptyOnesAndStrayArguments)
{
    // The name is matched without regard to case, in any folder; switches too.
    ASSERT_TRUE(Execute(L"\\Windows\\XDG-Email.EXE", L"%1 -TO \"\" -Subject \"Skizze für Jörg\" -cc -x@y.z"));
    EXPECT_EQ(programs.Calls("xdg-email"),
              (std::vector<Arguments>{{"--utf8", "--subject", "Skizze f\xC3\xBCr J\xC3\xB6rg", "--cc", "-x@y.z"}}));
}

TEST_F(ShellExecute, UrlsAndDocumentsGoToTheOpenerWhole)
{
    std::ofstream(root + "/My Documents/a;b $c.jpg") << "x";
    ASSERT_TRUE(Execute(L"mailto:someone@example.org?Subject=Scrivelark%20Drawing&Body=Please%20Review&Attachment=\"/"
                        L"Program%20Files/Scrivelark/tmpmms.jpg\""));
    ASSERT_TRUE(Execute(L"https://example.org/a?b=1;c=$d", nullptr, nullptr));
    ASSERT_TRUE(Execute(L"\\my documents\\A;B $C.JPG", L"ignored", L"", 60)); // the device's structure size
    std::vector<std::vector<std::string>> calls = programs.Calls("xdg-open");
    std::sort(calls.begin(), calls.end()); // the stand-ins may run in any order
    EXPECT_EQ(calls,
              (std::vector<Arguments>{
                  {root + "/My Documents/a;b $c.jpg"},
                  {"https://example.org/a?b=1;c=$d"},
                  {"mailto:someone@example.org?Subject=Scrivelark%20Drawing&Body=Please%20Review&"
                   "Attachment=\"/Program%20Files/Scrivelark/tmpmms.jpg\""},
              }));
}

TEST_F(ShellExecute, DeviceProgramGetsTheSplitParameters)
{
    std::string program = root + "/My Documents/tool";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"${0%/*}/args\"\n";
    ::chmod(program.c_str(), 0755);
    ASSERT_TRUE(Execute(L"\\My Documents\\tool", L"one \"two three\" $HOME;four"));
    platform::testing::WaitForStartedPrograms();
    std::ifstream file(root + "/My Documents/args", std::ios::binary);
    std::string recorded((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, std::string("one\0two three\0$HOME;four\0", 25));
}

struct FailureCase {
    const char* why;
    LPCWSTR file;
    LPCWSTR verb;
    DWORD size;
    DWORD error;
    int shellResult; // 0: not set
};

TEST_F(ShellExecute, FailuresStartNothing)
{
    const FailureCase cases[] = {
        {"missing document", L"\\My Documents\\none.jpg", L"open", sizeof(SHELLEXECUTEINFO), ERROR_FILE_NOT_FOUND,
         SE_ERR_FNF},
        {"no file", L"", nullptr, sizeof(SHELLEXECUTEINFO), ERROR_FILE_NOT_FOUND, SE_ERR_FNF},
        {"unknown verb", L"https://example.org", L"print", sizeof(SHELLEXECUTEINFO), ERROR_NO_ASSOCIATION,
         SE_ERR_NOASSOC},
        {"wrong size", L"https://example.org", L"open", 44, ERROR_INVALID_PARAMETER, 0},
    };
    for (const FailureCase& c : cases) {
        EXPECT_FALSE(Execute(c.file, nullptr, c.verb, c.size)) << c.why;
        EXPECT_EQ(GetLastError(), c.error) << c.why;
        if (c.shellResult != 0) {
            EXPECT_EQ(ShellResult(), c.shellResult) << c.why;
        }
    }
    EXPECT_TRUE(programs.Calls("xdg-open").empty());
}

TEST_F(ShellExecute, MissingOpenerIsAFailure)
{
    programs.HideOtherPrograms();
    fs::remove(fs::path(std::getenv("PATH")) / "xdg-open");
    EXPECT_FALSE(Execute(L"https://example.org"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(ShellResult(), SE_ERR_FNF);
}

} // namespace
