// Rewriting a file whole. The new content goes into a temporary file in the target's own folder;
// only once it is complete, flushed and on the card does it take the target's name, in one rename,
// and the folder is synced after it. A full card, a failed writer or a target that cannot be
// replaced leaves the old file as it was and the temporary file gone.
//
// Where the file system allows it the temporary has no name until the replace, so a process killed
// while it writes leaves nothing behind. Otherwise, and for the moment between naming it and the
// rename, the temporary carries a name of the helper's own form; a later replacement in that folder
// removes such a name once it has proved that its writer is gone (platform/files/
// replacement_temporaries.h). No other file of the folder is ever removed or changed.
//
// The temporary is named on the host, outside the device's path limit, so any target path the file
// layer takes can be replaced.
//
// A file the process may write can sit in a folder it may not (a settings file linked into a
// managed dotfiles folder, a read-only mount with a writable file bound over it): no temporary can
// be made beside it. Only then, when the create is refused for lack of permission, is the file
// written in place: the new content is kept in memory until the commit, which writes it over the
// old from its start, cuts the file to its new length and syncs it. The file keeps its owner,
// mode, extended attributes and links, being the same file. A process killed in the middle leaves
// a file whose first bytes are new and whose rest is the old file's, never one emptied first; the
// old file is whole until the first write. Any other failure to make the temporary (a full card,
// no file handle left) still fails and leaves the old file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/win32_types.h"

namespace platform {

struct ReplacementTarget;

// What a replacement does with a name that is a symbolic link.
enum class SymbolicLinks {
    // The regular file the link leads to is replaced and the link stays; a link that leads nowhere
    // or to no regular file is refused.
    FollowToTheFile,
    // The link itself gives way to the new file, and what it leads to is never written: for a
    // file the program empties without reading, where following a link would empty whatever file
    // it leads to.
    ReplaceTheLink,
};

class FileReplacement {
public:
    // Checks that `target` may be replaced and makes the temporary beside it (beside the file a
    // link leads to), or opens an existing target to be written in place where its folder takes
    // no new file. When that fails, Stream() is null and the last error says why:
    // ERROR_ACCESS_DENIED for a read-only target, for what is no regular file and for a link that
    // leads to none, ERROR_SHARING_VIOLATION for one held open without delete sharing, the
    // create's error otherwise.
    explicit FileReplacement(const wchar_t* target, SymbolicLinks links = SymbolicLinks::FollowToTheFile);
    // Without a Commit the temporary goes and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The stream to write the new content to; the replacement closes it.
    FILE* Stream() const { return m_stream; }

    // Flushes and syncs the new content, closes it and renames it over the target. False when a
    // write, the sync or the rename failed; the last error then says why (ERROR_DISK_FULL for a
    // full card), the target is as it was and the temporary is gone. Written in place, a full card
    // is found before the first byte is written and leaves the old file; a write that fails after
    // it (an I/O error) leaves the file part new.
    bool Commit();

    // Whether the target is written in place rather than replaced.
    bool InPlace() const { return m_inPlace >= 0; }

    enum class Outcome { Replaced, Stale, Failed };
    // As Commit, but once the new content is on the card `stillCurrent` is asked, right before the
    // rename, whether the target is still the file the content was made from. When it says no the
    // target is left alone, the temporary is gone, the last error is ERROR_SUCCESS and the outcome
    // is Stale. A target changed between that answer and the rename (or the write in place) is
    // still replaced.
    Outcome CommitIfCurrent(const std::function<bool()>& stillCurrent);

    // Drops the new content. A write that failed on the way leaves its error as the last error.
    void Abandon();

private:
    int OpenTemporary(const std::string& hostFolder, unsigned mode);
    void OpenInPlace(const ReplacementTarget& resolved);
    bool NameTemporary();
    DWORD RenameOverTarget(const ReplacementTarget& target, const std::function<bool()>& stillCurrent, bool& stale);
    DWORD WriteInPlace(const std::function<bool()>& stillCurrent, bool& stale);
    void Release();

    std::wstring m_target;
    SymbolicLinks m_links;
    std::string m_hostName;   // the target's own name on the host
    std::string m_hostTarget; // the file that name stands for, which the temporary replaces
    std::string m_hostFolder;
    std::string m_hostTemporary; // empty while the temporary has no name
    FILE* m_stream = nullptr;
    int m_held = -1; // the temporary, open beside the stream: its lock lives as long as this does
    int m_writeError = 0;
    // Written in place: the target, open for writing, and the new content the stream has put in
    // memory so far.
    int m_inPlace = -1;
    char* m_memory = nullptr;
    std::size_t m_memorySize = 0;
};

// The whole of `size` bytes as the new content of `target`. False with the last error set when
// the file could not be replaced; the old file is then as it was.
bool ReplaceFileContents(const wchar_t* target, const void* bytes, std::size_t size,
                         SymbolicLinks links = SymbolicLinks::FollowToTheFile);

// The last error of a failed replacement in words, for a message that tells the user a file was
// not written ("the storage is full").
std::string DescribeReplacementError(DWORD error);

} // namespace platform
