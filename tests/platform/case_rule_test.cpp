// Case is one rule across the layer, whatever the locale the process has adopted for its character
// set: a name that matches without regard to case in the string class matches in a file search and
// names the same window class, under a Turkish locale (where the C library lowers "I" to a dotless
// i) as under the plain C locale (where it leaves "Ä" as it is).
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mfc.h"
#include "platform/text/utf8.h"
#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

namespace {

// Sets the process's character locale for one test and puts the one before back afterwards. A
// locale the machine lacks is compiled from the C library's sources into the test's own folder
// when the sources are there.
class CharacterLocale {
public:
    CharacterLocale(const std::string& name, const std::string& scratch)
    {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        m_previous = current ? current : "C";
        m_set = std::setlocale(LC_CTYPE, name.c_str()) != nullptr || Compile(name, scratch);
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    bool Set() const { return m_set; }

private:
    static bool Compile(const std::string& name, const std::string& scratch)
    {
        auto dot = name.find('.');
        if (dot == std::string::npos)
            return false;
        std::string command = "localedef -i " + name.substr(0, dot) + " -f " + name.substr(dot + 1) + " " +
            scratch + "/" + name + " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return false;
        ::setenv("LOCPATH", scratch.c_str(), 1);
        bool set = std::setlocale(LC_CTYPE, name.c_str()) != nullptr;
        ::unsetenv("LOCPATH");
        return set;
    }

    std::string m_previous;
    bool m_set = false;
};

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
    CharacterLocale locale(GetParam(), m_root);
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
