/*
 * Sets up message stores for mail tests and reads the resulting Maildir back through separate host
 * programs. ReadDrafts runs a Python script through RunAndWait with its standard output sent to a
 * temporary file, then turns the lines of that file into maps. Munpack uses the same helper and
 * lists what the folder holds afterwards. The combo box functions stand apart from this and work
 * by sending messages to a dialog's control.
 */
#include "tests/support/mail_drafts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/messaging/message_stores.h"
#include "platform/win32.h"

extern char** environ;

namespace test_support {
namespace fs = std::filesystem;

void AddMessageStore(const std::wstring& folder, const std::wstring& name, const std::wstring& transport,
                     const std::optional<std::wstring>& address)
{
    platform::MessageStoreRecord store;
    store.folder = folder;
    store.displayName = name;
    store.transport = transport;
    store.guid = GUID{0x1105, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
    store.address = address;
    platform::WriteMessageStore(store);
}

std::vector<std::wstring> ComboItems(HWND dialog, int control)
{
    HWND box = ::GetDlgItem(dialog, control);
    std::vector<std::wstring> items;
    int count = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// Looks the text up through ComboItems and selects by index. Without a match the selection stays
// as it was; where two items have the same text, the later one ends up selected.
void ChooseInDialog(int control, const wchar_t* item)
{
    std::vector<std::wstring> items = ComboItems(::GetActiveWindow(), control);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item)
            ::SendMessageW(::GetDlgItem(::GetActiveWindow(), control), CB_SETCURSEL, i, 0);
}

int RunAndWait(const std::vector<std::string>& argv, const std::string& outputFile)
{
    // The pointers lead into the strings of argv, which therefore have to stay unchanged until the
    // spawn call has returned.
    std::vector<char*> vector;
    for (const std::string& argument : argv)
        vector.push_back(const_cast<char*>(argument.c_str()));
    vector.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty standard input gives a program that reads it end of file at once instead of the
    // test's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Only standard output is redirected; error messages still go where the test's own go.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // A name without a slash is searched on PATH. The error number is the return value, not errno.
    int failure = ::posix_spawnp(&pid, vector[0], &actions, nullptr, vector.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        return -1;
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated; other errors give up.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // An exit with 3 gives 3, while a program ended by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<DraftView> ReadDrafts(const std::string& maildirHost, const std::string& attachmentFolder)
{
    std::string output = (fs::temp_directory_path() / "scrivelark-drafts-XXXXXX").string();
    // Fills in the X's of output and creates the file. The descriptor is not needed, since
    // RunAndWait opens the file again by name.
    int file = ::mkstemp(output.data());
    if (file >= 0)
        ::close(file);
    // The system's interpreter when there is one: it starts faster than a wrapper on PATH.
    std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The script is found beside this source file, so the source tree has to be in place when the
    // tests run.
    std::vector<std::string> argv{python, (fs::path(__FILE__).parent_path() / "read_drafts.py").string(), maildirHost};
    if (!attachmentFolder.empty())
        argv.push_back(attachmentFolder);
    int status = RunAndWait(argv, output);
    std::istringstream lines(ReadHostFile(output));
    fs::remove(output);
    std::vector<DraftView> drafts;
    if (status != 0) {
        // A failed script yields one entry with the key "error", so the cause appears among the
        // drafts a test compares.
        drafts.push_back({{"error", "read_drafts.py ended with " + std::to_string(status)}});
        return drafts;
    }
    std::string line;
    while (std::getline(lines, line)) {
        // A line "message" starts a new map and each "key, tab, value" line after it fills that
        // map. Lines without a tab, or ahead of the first message, are skipped.
        if (line == "message") {
            drafts.emplace_back();
            continue;
        }
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos || drafts.empty())
            continue;
        std::string value;
        for (std::size_t i = tab + 1; i < line.size(); ++i) {
            // Undoes the escapes that keep a value on one line: backslash and n become a line
            // feed, and a doubled backslash becomes one. A lone backslash at the end is kept.
            if (line[i] == '\\' && i + 1 < line.size()) {
                char next = line[++i];
                value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
            } else {
                value += line[i];
            }
        }
        drafts.back()[line.substr(0, tab)] = value;
    }
    return drafts;
}

std::vector<std::string> DraftFiles(const std::string& maildirHost)
{
    std::vector<std::string> files;
    // With an error code, a folder that cannot be opened adds no files instead of throwing.
    std::error_code ignored;
    for (const char* sub : {"cur", "new"})
        for (const auto& entry : fs::directory_iterator(fs::path(maildirHost) / sub, ignored))
            files.push_back(entry.path().string());
    // Directory order is unspecified. Sorting whole paths makes it stable and puts cur before new.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Munpack(const std::string& messageFile, const std::string& folder)
{
    fs::create_directories(folder);
    // The exit status is not looked at; the result is whatever the folder holds, including files
    // that were there before.
    RunAndWait({"munpack", "-q", "-C", folder, messageFile});
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace test_support
