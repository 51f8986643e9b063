// Sets the process's character locale (LC_CTYPE) for one test and puts the one before back
// afterwards, so that a test can show what the C library's own case calls would do under a user's
// language (a Turkish locale lowers "I" to a dotless i). A locale the machine lacks is compiled
// from the C library's sources into the test's own scratch folder when the sources are there.
#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

namespace test_support {

class CharacterLocale {
public:
    // `name` as "tr_TR.UTF-8"; `scratch` a folder of the test's own where a compiled locale may go.
    CharacterLocale(const std::string& name, const std::string& scratch)
    {
        const char* current = std::setlocale(LC_CTYPE, nullptr);
        m_previous = current ? current : "C";
        m_set = std::setlocale(LC_CTYPE, name.c_str()) != nullptr || Compile(name, scratch);
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    CharacterLocale(const CharacterLocale&) = delete;
    CharacterLocale& operator=(const CharacterLocale&) = delete;

    bool Set() const { return m_set; }

private:
    static bool Compile(const std::string& name, const std::string& scratch)
    {
        auto dot = name.find('.');
        if (dot == std::string::npos)
            return false;
        std::string command = "localedef -i " + name.substr(0, dot) + " -f " + name.substr(dot + 1) + " '" + scratch +
            "/" + name + "' >/dev/null 2>&1";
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

} // namespace test_support
