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
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/win32_types.h"

namespace platform {

class FileReplacement {
public:
    // Checks that `target` may be replaced and makes the temporary beside it. When either fails,
    // Stream() is null and the last error says why: ERROR_ACCESS_DENIED for a read-only target or a
    // folder, ERROR_SHARING_VIOLATION for one held open without delete sharing, the create's error
    // otherwise.
    explicit FileReplacement(const wchar_t* target);
    // Without a Commit the temporary goes and the target stays as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The stream to write the new content to; the replacement closes it.
    FILE* Stream() const { return m_stream; }

    // Flushes and syncs the new content, closes it and renames it over the target. False when a
    // write, the sync or the rename failed; the last error then says why (ERROR_DISK_FULL for a
    // full card), the target is as it was and the temporary is gone.
    bool Commit();

    // Drops the new content. A write that failed on the way leaves its error as the last error.
    void Abandon();

private:
    int OpenTemporary(const std::string& hostFolder);
    bool NameTemporary();
    void Release();

    std::wstring m_target;
    std::string m_hostTarget;
    std::string m_hostFolder;
    std::string m_hostTemporary; // empty while the temporary has no name
    FILE* m_stream = nullptr;
    int m_held = -1; // the temporary, open beside the stream: its lock lives as long as this does
    int m_writeError = 0;
};

// The whole of `size` bytes as the new content of `target`. False with the last error set when
// the file could not be replaced; the old file is then as it was.
bool ReplaceFileContents(const wchar_t* target, const void* bytes, std::size_t size);

} // namespace platform
