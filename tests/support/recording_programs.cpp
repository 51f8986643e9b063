/*
 * Puts shell scripts under the names of host programs into a temporary folder and places that
 * folder first on PATH. Each start of a script leaves a numbered file in the calls folder, and
 * Calls turns those files back into argument lists. The object owns the folder and restores the
 * earlier PATH when it is destroyed.
 */
#include "tests/support/recording_programs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/testing/started_programs.h"

namespace test_support {
namespace fs = std::filesystem;

namespace {

// Each start writes its arguments, each ended by a zero byte, to a file named after the program and
// a number that counts the starts; only shell built-ins are used, so an empty PATH does not stop it.
constexpr const char* kStandIn = R"(#!/bin/sh
dir=${0%/*}
name=${0##*/}
n=0
while ! (set -C; : > "$dir/calls/$name.$n") 2>/dev/null; do n=$((n + 1)); done
for a in "$@"; do printf '%s\0' "$a"; done > "$dir/calls/$name.$n"
exit 0
)";

} // namespace

RecordingPrograms::RecordingPrograms(const std::vector<std::string>& names)
{
    std::string pattern = (fs::temp_directory_path() / "scrivelark-programs-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data()))
        m_folder = made;
    fs::create_directories(fs::path(m_folder) / "calls");
    for (const std::string& name : names) {
        fs::path path = fs::path(m_folder) / name;
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before it is made executable.
        std::ofstream(path, std::ios::binary) << kStandIn;
        ::chmod(path.c_str(), 0755);
    }
    const char* previous = std::getenv("PATH");
    m_previousPath = previous ? previous : "/usr/bin:/bin";
    ::setenv("PATH", (m_folder + ":" + m_previousPath).c_str(), 1);
}

RecordingPrograms::~RecordingPrograms()
{
    // Programs still running write into the folder, so they have to finish before it is removed.
    platform::testing::WaitForStartedPrograms();
    ::setenv("PATH", m_previousPath.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

std::vector<std::vector<std::string>> RecordingPrograms::Calls(const std::string& name) const
{
    platform::testing::WaitForStartedPrograms();
    std::vector<std::vector<std::string>> calls;
    // A script takes the first free number, so the numbers have no gaps and the first absent file
    // ends the list.
    for (int n = 0;; ++n) {
        std::ifstream file(fs::path(m_folder) / "calls" / (name + "." + std::to_string(n)), std::ios::binary);
        if (!file)
            break;
        std::stringstream text;
        text << file.rdbuf();
        std::vector<std::string> arguments;
        std::string argument;
        // Splitting at zero bytes keeps empty arguments and line breaks within arguments. A start
        // without arguments gives an empty list.
        while (std::getline(text, argument, '\0'))
            arguments.push_back(argument);
        calls.push_back(arguments);
    }
    return calls;
}

// m_previousPath is left alone, so the destructor still restores the full PATH.
void RecordingPrograms::HideOtherPrograms() const { ::setenv("PATH", m_folder.c_str(), 1); }

} // namespace test_support
