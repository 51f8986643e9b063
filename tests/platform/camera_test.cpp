// The camera on a device whose registry names its source: a capture command started without a
// shell, or a picture file; numbered names in "\My Documents"; and the failure codes a missing,
// failing or silent source gives, with nothing left behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/started_programs.h"
#include "platform/win32.h"
#include "tests/support/gone_process.h"
#include "tests/support/headless_device.h"

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

class Camera : public test_support::HeadlessDeviceTest {
protected:
    void SetUp() override
    {
        // A shot's loop waits for its capture program, as the user does: until the program ends.
        screen.SetWaitHandler([](int) {
            platform::testing::WaitForWaitedPrograms();
            return true;
        });
    }

    static void SetSource(const wchar_t* name, const std::wstring& text)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    std::string Host(const std::string& relative) const { return device->Root() + "/" + relative; }

    void WriteHostFile(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::ofstream(Host(relative), std::ios::binary) << bytes;
    }

    std::string ReadHostFile(const std::string& relative) const
    {
        std::ifstream in(Host(relative), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The files the camera left in "\My Documents".
    std::vector<std::string> Shots() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(Host("My Documents"), ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static SHCAMERACAPTURE Request(DWORD width = 640, DWORD height = 480)
    {
        SHCAMERACAPTURE request{};
        request.cbSize = kShCameraCaptureDeviceSize;
        request.pszTitle = L"Scrivelark";
        request.StillQuality = CAMERACAPTURE_STILLQUALITY_NORMAL;
        request.nResolutionWidth = width;
        request.nResolutionHeight = height;
        request.Mode = CAMERACAPTURE_MODE_STILL;
        return request;
    }
};

TEST_F(Camera, APictureSourceGivesNumberedCopiesInMyDocuments)
{
    WriteHostFile("Pictures/shot.jpg", "JPEG bytes");
    SetSource(L"Picture", L"\\Pictures\\shot.jpg");
    SHCAMERACAPTURE request = Request();
    ASSERT_EQ(SHCameraCapture(&request), S_OK);
    EXPECT_STREQ(request.szFile, L"\\My Documents\\IMG_0001.jpg");
    SHCAMERACAPTURE second = Request();
    ASSERT_EQ(SHCameraCapture(&second), S_OK);
    EXPECT_STREQ(second.szFile, L"\\My Documents\\IMG_0002.jpg");
    EXPECT_EQ(ReadHostFile("My Documents/IMG_0002.jpg"), "JPEG bytes");
}

TEST_F(Camera, TheCommandGetsTheResolutionAndAPathWithASpaceAsSingleArguments)
{
    // sh is the test's own capture program here: it writes its arguments into the file it is
    // given, so the test sees exactly what arrived. The path holds a space ("My Documents") and
    // the quoted argument a semicolon; neither may split or run anything.
    SetSource(L"Command", L"sh -c \"printf '%s|' \\\"$@\\\" > \\\"$3\\\"\" capture {width} {height} {file} \"a;b c\"");
    SHCAMERACAPTURE request = Request(1280, 960);
    ASSERT_EQ(SHCameraCapture(&request), S_OK);
    EXPECT_STREQ(request.szFile, L"\\My Documents\\IMG_0001.jpg");
    // The file the program is given is the shot's own, beside the pictures, until it is complete.
    const std::string shot = ReadHostFile("My Documents/IMG_0001.jpg");
    const std::string given = "1280|960|" + Host("My Documents/.~shot");
    EXPECT_EQ(shot.substr(0, given.size()), given);
    EXPECT_EQ(shot.substr(shot.size() - 11), ".jpg|a;b c|");

    SHCAMERACAPTURE unset = Request(0, 0); // no resolution: the camera's default
    ASSERT_EQ(SHCameraCapture(&unset), S_OK);
    EXPECT_EQ(ReadHostFile("My Documents/IMG_0002.jpg").substr(0, 8), "640|480|");
}

TEST_F(Camera, FailingSourcesGiveTheirCodesAndLeaveNoFile)
{
    WriteHostFile("empty.jpg", "");
    struct Case {
        const wchar_t* value;
        std::wstring text;
        HRESULT expected;
    } cases[] = {
        {L"Command", L"false", E_FAIL},                               // ends with a failure
        {L"Command", L"true", E_FAIL},                                // writes nothing
        {L"Command", L"cp /nonexistent/shot.jpg {file}", E_FAIL},     // fails before writing
        {L"Command", L"no-such-capture-program-here {file}", E_FAIL}, // missing program
        {L"Command", L"   ", SHCAMERA_E_DISABLED},                    // blank: no source
        {L"Picture", L"\\missing.jpg", E_FAIL},
        {L"Picture", L"\\empty.jpg", E_FAIL},
    };
    for (const Case& c : cases) {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera");
        SetSource(c.value, c.text);
        SHCAMERACAPTURE request = Request();
        request.szFile[0] = L'x';
        EXPECT_EQ(SHCameraCapture(&request), c.expected) << std::string(c.text.begin(), c.text.end());
        EXPECT_STREQ(request.szFile, L"");
        EXPECT_TRUE(Shots().empty()) << std::string(c.text.begin(), c.text.end());
    }
}

TEST_F(Camera, NoSourceIsADisabledCameraAndBadRequestsAreRefused)
{
    SHCAMERACAPTURE request = Request();
    EXPECT_EQ(SHCameraCapture(&request), SHCAMERA_E_DISABLED);

    SetSource(L"Command", L"true");
    SHCAMERACAPTURE wrongSize = Request();
    wrongSize.cbSize = 100;
    EXPECT_EQ(SHCameraCapture(&wrongSize), E_INVALIDARG);
    SHCAMERACAPTURE video = Request();
    video.Mode = CAMERACAPTURE_MODE_VIDEOONLY;
    EXPECT_EQ(SHCameraCapture(&video), E_INVALIDARG);
    EXPECT_EQ(SHCameraCapture(nullptr), E_INVALIDARG);
}

} // namespace

namespace {

// A source value written by another program may stop in the middle of a character and carry no
// terminator: the camera reads the whole characters it holds and nothing past its end.
TEST_F(Camera, APictureValueCutInTheMiddleOfACharacterStillNamesThePicture)
{
    WriteHostFile("Pictures/shot.jpg", "JPEG bytes");
    const std::wstring path = L"\\Pictures\\shot.jpgX";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // "X" keeps only 2 of its 4 bytes; there is no terminator.
    const DWORD bytes = static_cast<DWORD>((path.size() - 1) * sizeof(wchar_t) + 2);
    ASSERT_EQ(RegSetValueExW(key, L"Picture", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
    SHCAMERACAPTURE request = Request();
    ASSERT_EQ(SHCameraCapture(&request), S_OK);
    EXPECT_EQ(ReadHostFile("My Documents/IMG_0001.jpg"), "JPEG bytes");
}

} // namespace

namespace {

// A link in "\My Documents" that takes the first shot's name and leads outside the device, to a
// file that is not there: the shot takes the next free name and nothing is written through it.
TEST_F(Camera, AShotNeverWritesThroughALinkThatHoldsItsName)
{
    WriteHostFile("Pictures/shot.jpg", "JPEG bytes");
    const std::string outside = Host("../outside-" + std::to_string(::getpid()) + ".jpg");
    std::filesystem::create_directories(Host("My Documents"));
    std::filesystem::create_symlink(outside, Host("My Documents/IMG_0001.jpg"));
    struct Case {
        const wchar_t* value;
        std::wstring text;
        const wchar_t* expected;
    } cases[] = {
        {L"Picture", L"\\Pictures\\shot.jpg", L"\\My Documents\\IMG_0002.jpg"},
        {L"Command", L"cp \"" + Wide(Host("captured.src")) + L"\" {file}", L"\\My Documents\\IMG_0003.jpg"},
    };
    WriteHostFile("captured.src", "captured");
    for (const Case& c : cases) {
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera");
        SetSource(c.value, c.text);
        SHCAMERACAPTURE request = Request();
        EXPECT_EQ(SHCameraCapture(&request), S_OK);
        EXPECT_STREQ(request.szFile, c.expected);
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside))) << "nothing written outside";
    EXPECT_TRUE(std::filesystem::is_symlink(Host("My Documents/IMG_0001.jpg"))) << "the link stays as it was";
    EXPECT_EQ(ReadHostFile("My Documents/IMG_0002.jpg"), "JPEG bytes");
    EXPECT_EQ(ReadHostFile("My Documents/IMG_0003.jpg"), "captured");
    std::filesystem::remove(outside);
}

} // namespace

namespace {

// A user's file that appears under the first free number while a shot runs (copied in, or saved
// by another program): a shot that fails leaves it, one that succeeds takes the next number, and
// neither writes into it. The capture program here makes the file itself, then fails or writes
// its shot.
TEST_F(Camera, AFileThatAppearsDuringAShotStaysAsItsOwnerLeftIt)
{
    const std::string users = Host("My Documents/IMG_0001.jpg");
    struct Case {
        const char* why;
        std::string script; // $1: the user's file, $2: the shot's file
        HRESULT expected;
        const wchar_t* shot;
        std::vector<std::string> files; // in "\My Documents" afterwards
    } cases[] = {
        {"a failed shot", "echo the user\\'s > \"$1\"; echo half > \"$2\"; exit 1", E_FAIL, L"",
         {"IMG_0001.jpg"}},
        {"a shot that writes nothing", "echo the user\\'s > \"$1\"", E_FAIL, L"", {"IMG_0001.jpg"}},
        {"a good shot", "echo the user\\'s > \"$1\"; echo shot > \"$2\"", S_OK, L"\\My Documents\\IMG_0002.jpg",
         {"IMG_0001.jpg", "IMG_0002.jpg"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Host("My Documents"));
        std::filesystem::create_directories(Host("My Documents"));
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera");
        std::string script; // its double quotes kept inside the quoted argument
        for (char ch : c.script)
            script += ch == '"' ? std::string("\\\"") : std::string(1, ch);
        SetSource(L"Command", L"sh -c \"" + Wide(script) + L"\" capture \"" + Wide(users) + L"\" {file}");
        SHCAMERACAPTURE request = Request();
        EXPECT_EQ(SHCameraCapture(&request), c.expected) << c.why;
        EXPECT_STREQ(request.szFile, c.shot) << c.why;
        EXPECT_EQ(ReadHostFile("My Documents/IMG_0001.jpg"), "the user's\n") << c.why;
        EXPECT_EQ(Shots(), c.files) << c.why << ": the shot's own file is gone";
        if (c.expected == S_OK) {
            EXPECT_EQ(ReadHostFile("My Documents/IMG_0002.jpg"), "shot\n") << c.why;
        }
    }
}

bool ProcessRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

// Waits for the process to end, up to a bound far above what a kill takes.
bool EndsSoon(pid_t pid)
{
    for (int look = 0; look < 2000 && ProcessRuns(pid); ++look)
        ::usleep(10000);
    return !ProcessRuns(pid);
}

// A capture program that outlives the 30 seconds a shot may take, with a program of its own
// running below it (as "sh -c" starts one): at the limit both are ended, also where the kernel
// gives no process descriptors to wait on, and the shot fails without a file. The capture program
// tells the test its child through a FIFO; the limit runs on the device's clock, which the test
// moves past it.
TEST_F(Camera, AtItsTimeLimitTheCaptureProgramAndWhatItStartedAreEnded)
{
    const std::string told = Host("told");
    ASSERT_EQ(::mkfifo(told.c_str(), 0600), 0);
    SetSource(L"Command", L"sh -c \"sleep 100 & echo $! > \\\"$1\\\"; wait; echo late > \\\"$2\\\"\" capture \"" +
                              Wide(told) + L"\" {file}");
    for (bool descriptors : {true, false}) {
        platform::testing::AllowProcessDescriptors(descriptors);
        pid_t child = 0;
        screen.Script()
            .Call([&] {
                std::ifstream in(told);
                in >> child;
            })
            .AdvanceClock(30000);
        SHCAMERACAPTURE request = Request();
        EXPECT_EQ(SHCameraCapture(&request), E_FAIL) << "with descriptors: " << descriptors;
        EXPECT_TRUE(screen.ScriptDone());
        ASSERT_GT(child, 0);
        EXPECT_TRUE(EndsSoon(child)) << "the capture program's own child is ended too; with descriptors: "
                                     << descriptors;
        ::kill(child, SIGKILL);
        EXPECT_TRUE(Shots().empty());
    }
    platform::testing::AllowProcessDescriptors(true);
}

} // namespace

namespace {

// Waits, up to a bound far above what it takes, until the file holds a whole line: what a
// capture program wrote there. The line, or empty.
std::string LineSoon(const std::string& path)
{
    std::string text;
    for (int look = 0; look < 2000; ++look) {
        std::ifstream in(path);
        std::getline(in, text, '\0');
        if (!text.empty() && text.back() == '\n')
            return text;
        ::usleep(10000);
    }
    return std::string();
}

// A capture program that ends well while a program it started in its group still holds the
// shot's file open: the shot is complete only once that one has ended too, so the picture never
// changes under its name afterwards; and one that has not ended by the limit fails the shot and is
// ended. Both while the kernel gives process descriptors to wait on and where it gives none.
TEST_F(Camera, AShotWaitsForWhatTheCaptureProgramLeftRunningInItsGroup)
{
    WriteHostFile("picture.src", "picture\n");
    const std::string told = Host("told");
    struct Case {
        const char* why;
        std::string script; // $1: the shot's file, $2: where it says its own process id
        HRESULT expected;
        const char* picture; // what IMG_0001.jpg holds as the shot returns
    } cases[] = {
        {"a late writer that ends", "cp '" + Host("picture.src") + "' \"$1\"; ( sleep 1; echo LATE >&3 ) 3>>\"$1\" &",
         S_OK, "picture\nLATE\n"},
        // It writes only once the shot's file has its picture name, so it ends only at the limit.
        {"a late writer that waits for the picture's name",
         "echo $$ > \"$2\"; cp '" + Host("picture.src") +
             "' \"$1\"; ( while [ -e \"$1\" ]; do sleep 0.01; done; echo LATE >&3 ) 3>>\"$1\" &",
         E_FAIL, nullptr},
    };
    for (bool descriptors : {true, false}) {
        platform::testing::AllowProcessDescriptors(descriptors);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (descriptors ? ", with descriptors" : ", without descriptors"));
            std::filesystem::remove_all(Host("My Documents"));
            std::filesystem::remove(told);
            std::string script; // its double quotes kept inside the quoted argument
            for (char ch : c.script)
                script += ch == '"' ? std::string("\\\"") : std::string(1, ch);
            SetSource(L"Command", L"sh -c \"" + Wide(script) + L"\" capture {file} \"" + Wide(told) + L"\"");
            if (c.expected != S_OK) {
                // The limit passes once the capture program itself has ended well.
                screen.Script()
                    .Call([&] {
                        const std::string pid = LineSoon(told);
                        ASSERT_FALSE(pid.empty());
                        EXPECT_TRUE(EndsSoon(std::stoi(pid)));
                    })
                    .AdvanceClock(30000);
            }
            SHCAMERACAPTURE request = Request();
            EXPECT_EQ(SHCameraCapture(&request), c.expected);
            if (c.picture) {
                EXPECT_STREQ(request.szFile, L"\\My Documents\\IMG_0001.jpg");
                EXPECT_EQ(ReadHostFile("My Documents/IMG_0001.jpg"), c.picture);
                EXPECT_EQ(Shots(), std::vector<std::string>{"IMG_0001.jpg"});
            } else {
                EXPECT_TRUE(screen.ScriptDone());
                EXPECT_EQ(Shots(), std::vector<std::string>{}) << "the shot's own file is gone";
            }
        }
    }
    platform::testing::AllowProcessDescriptors(true);
}

// A process killed outright while its shot's capture program runs leaves the shot's file; the
// next shot in that folder removes it, and only it: names of that form that are no such leftover
// stay as they are. The killed process is a real child of the test, taking a real shot; its
// capture program writes its own process id into the shot's file and then waits.
TEST_F(Camera, TheNextShotRemovesWhatAKilledShotLeftAndNothingElse)
{
    const std::string documents = Host("My Documents");
    std::filesystem::create_directories(documents);
    SetSource(L"Command", L"sh -c \"echo $$ > \\\"$1\\\"; exec sleep 60\" capture {file}");
    const pid_t shooter = ::fork();
    ASSERT_GE(shooter, 0);
    if (shooter == 0) {
        SHCAMERACAPTURE request = Request();
        SHCameraCapture(&request);
        ::_exit(0);
    }
    std::string leftover;
    for (int look = 0; look < 2000 && leftover.empty(); ++look) {
        for (const std::string& name : Shots()) {
            if (name.rfind(".~shot", 0) == 0 && !LineSoon(documents + "/" + name).empty())
                leftover = name;
        }
        if (leftover.empty())
            ::usleep(10000);
    }
    ASSERT_FALSE(leftover.empty()) << "the shot's file with its capture program's id";
    ::kill(shooter, SIGKILL);
    ASSERT_EQ(::waitpid(shooter, nullptr, 0), shooter);
    // The capture program runs on in its own group, which the test ends.
    const pid_t capture = std::stoi(ReadHostFile("My Documents/" + leftover));
    ::kill(-capture, SIGKILL);
    EXPECT_EQ(Shots(), std::vector<std::string>{leftover}) << "the killed shot left its file";

    // Look-alikes: each has the form, but is no leftover of a shot.
    const std::string gone = std::to_string(test_support::GoneProcessId());
    WriteHostFile("My Documents/users.jpg", "the user's picture");
    enum class Kind { File, Link, Folder, SecondName, Locked, Fifo };
    struct LookAlike {
        std::string name;
        Kind kind;
    } lookAlikes[] = {
        {".~shot" + gone + "-00000000000a.jpg", Kind::Link}, // to the user's picture
        {".~shot" + gone + "-00000000000b.jpg", Kind::Folder},
        {".~shot" + gone + "-00000000000c.jpg", Kind::SecondName}, // of the user's picture
        {".~shot" + gone + "-00000000000d.jpg", Kind::Locked},     // its writer is alive elsewhere
        {".~shot" + gone + "-00000000000e.jpg", Kind::Fifo},
        {".~shot" + std::to_string(::getppid()) + "-00000000000f.jpg", Kind::File}, // its writer runs
        {".~shot" + gone + "-0000000000AB.jpg", Kind::File},  // upper-case digits: not the form
        {".~shot" + gone + "-00000000001.jpg", Kind::File},   // a digit short
        {".~shot" + gone + "-000000000010.jpeg", Kind::File}, // another ending
        {".~skt" + gone + "-000000000011.tmp", Kind::File},   // a save's temporary, not a shot's
    };
    int locked = -1;
    for (const LookAlike& alike : lookAlikes) {
        const std::string path = documents + "/" + alike.name;
        switch (alike.kind) {
        case Kind::Link:
            std::filesystem::create_symlink("users.jpg", path);
            break;
        case Kind::Folder:
            std::filesystem::create_directory(path);
            break;
        case Kind::SecondName:
            std::filesystem::create_hard_link(documents + "/users.jpg", path);
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::Locked:
            WriteHostFile("My Documents/" + alike.name, "look-alike");
            locked = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(locked, 0);
            ASSERT_EQ(::flock(locked, LOCK_SH), 0);
            break;
        case Kind::File:
            WriteHostFile("My Documents/" + alike.name, "look-alike");
            break;
        }
    }
    std::vector<std::string> expected = Shots();
    expected.erase(std::find(expected.begin(), expected.end(), leftover));
    expected.push_back("IMG_0001.jpg");
    std::sort(expected.begin(), expected.end());

    WriteHostFile("picture.src", "picture");
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\Hardware\\Camera");
    SetSource(L"Picture", L"\\picture.src");
    SHCAMERACAPTURE request = Request();
    ASSERT_EQ(SHCameraCapture(&request), S_OK);
    EXPECT_STREQ(request.szFile, L"\\My Documents\\IMG_0001.jpg");
    EXPECT_EQ(Shots(), expected);
    EXPECT_EQ(ReadHostFile("My Documents/users.jpg"), "the user's picture");
    EXPECT_EQ(std::filesystem::hard_link_count(documents + "/users.jpg"), 2u);
    for (const LookAlike& alike : lookAlikes) {
        const std::string path = documents + "/" + alike.name;
        SCOPED_TRACE(alike.name);
        switch (alike.kind) {
        case Kind::Link:
            EXPECT_TRUE(std::filesystem::is_symlink(path));
            break;
        case Kind::Folder:
            EXPECT_TRUE(std::filesystem::is_directory(path));
            break;
        case Kind::Fifo:
            EXPECT_TRUE(std::filesystem::is_fifo(path));
            break;
        case Kind::SecondName: // the user's picture and its two names are looked at above
            break;
        case Kind::Locked:
        case Kind::File:
            EXPECT_EQ(ReadHostFile("My Documents/" + alike.name), "look-alike");
            break;
        }
    }
    ::close(locked);
}

} // namespace
