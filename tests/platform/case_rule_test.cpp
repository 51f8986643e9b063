// Case is one rule across the layer, whatever the locale the process has adopted for its character
// set: a name that matches without regard to case in the string class matches in a file search and
// names the same window class, under a Turkish locale (where the C library lowers "I" to a dotless
// i) as under the plain C locale (where it leaves "Ä" as it is).
#include <string>
#include <vector>

#include "platform/mfc.h"
#include "platform/text/utf8.h"
#include "platform/win32.h"
#include "tests/platform/file_test_root.h"
#include "tests/support/character_locale.h"

namespace {

class CaseRule : public FileTestRoot, public ::testing::WithParamInterface<const char*> {};

struct NamePair {
    const wchar_t* onDisk;
    const wchar_t* asked;
};
const NamePair kPairs[] = {
    {L"FILE.TXT", L"file.txt"},    // a Turkish locale lowers I to a dotless i
    {L"list.ini", L"LIST.INI"},    // ... and raises i to a dotted capital I
    {L"Ärger.txt", L"ärger.txt"},  // the C locale changes no letter outside ASCII
    {L"ÇİZİM.png", L"çizim.png"}, // a dotted capital I lowers to a plain i with one dot
};

TEST_P(CaseRule, NamesThatTheStringClassCallsEqualMatchInSearchesAndWindowClasses)
{
    test_support::CharacterLocale locale(GetParam(), m_root);
    if (!locale.Set())
        GTEST_SKIP() << GetParam() << " cannot be set on this machine";
    for (const NamePair& pair : kPairs) {
        std::wstring asked = pair.asked;
        ASSERT_EQ(CString(pair.onDisk).CompareNoCase(pair.asked), 0) << pair.onDisk;

        WriteHostFile(platform::NarrowFromWide(pair.onDisk), "x");
        WIN32_FIND_DATAW data{};
        HANDLE search = FindFirstFileW((L"\\" + asked).c_str(), &data);
        EXPECT_NE(search, INVALID_HANDLE_VALUE) << pair.onDisk << " asked as " << asked;
        if (search != INVALID_HANDLE_VALUE) {
            EXPECT_STREQ(data.cFileName, pair.onDisk);
            FindClose(search);
        }

        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = pair.onDisk;
        ASSERT_NE(RegisterClassW(&windowClass), 0);
        WNDCLASSW found{};
        EXPECT_TRUE(GetClassInfoW(nullptr, pair.asked, &found)) << pair.onDisk << " asked as " << asked;
        EXPECT_TRUE(UnregisterClassW(pair.asked, nullptr)) << pair.onDisk << " asked as " << asked;
        UnregisterClassW(pair.onDisk, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, CaseRule, ::testing::Values("tr_TR.UTF-8", "C"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, 2) == "tr" ? std::string("Turkish")
                                                                                : std::string("Plain");
                         });

} // namespace
