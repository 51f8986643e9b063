// The camera on a device whose registry names its source: a capture command started without a
// shell, or a picture file; numbered names in "\My Documents"; and the failure codes a missing,
// failing or silent source gives, with nothing left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/testing/started_programs.h"
#include "platform/win32.h"
#include "tests/support/headless_device.h"

namespace {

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
    EXPECT_EQ(ReadHostFile("My Documents/IMG_0001.jpg"), "1280|960|" + Host("My Documents/IMG_0001.jpg") + "|a;b c|");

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
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"Picture", L"\\Pictures\\shot.jpg", L"\\My Documents\\IMG_0002.jpg"},
        {L"Command", L"cp \"{file}.src\" {file}", L"\\My Documents\\IMG_0003.jpg"},
    };
    WriteHostFile("My Documents/IMG_0003.jpg.src", "captured");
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
