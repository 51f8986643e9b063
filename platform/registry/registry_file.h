// The registry file on disk, and how a change of the program's reaches it without taking away an
// edit the user makes at the same moment, with an editor that saves in place or by a rename and
// knows nothing of this program. One change goes:
//
//   read          the file is opened and read whole; the handle stays open.
//   write beside  the change is applied to what was read, and the new text written into a
//                 temporary beside the file.
//   look again    the file is read again through the handle and its name looked up: lines the user
//                 appended meanwhile are added to the new text; any other edit, or another file
//                 at the name, starts the change again from the read.
//   rename        once the new text is on the card the same look is made once more, and the new
//                 text takes the name.
//   late write    an editor that had the old file open may write into it after the rename, when
//                 it has no name left. The last replaced files stay open and watched: lines
//                 appended to any of them are carried into the file, and a save of the whole text
//                 into the one replaced last is taken as the user's text, the program's change
//                 applied to it again. Each registry call, and the close, looks at them: a look at
//                 a file's size and times first, a read only when they moved.
//
// Processes of the program that write the same file wait for each other, but only a moment: a
// lock another program keeps must not hold the window. A change that could not be written (a
// full card, the lock kept, no file handle left for now) stays in memory for the next one.
#pragma once

#include <sys/types.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry/registry_document.h"

namespace platform {

using RegistryEdit = std::function<void(RegistryDocument&)>;

// What a file was when it was looked at: one that differs is read again. A stamp whose size is
// negative stands for a look that cannot be trusted and matches no other.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0; // in nanoseconds
    long long changed = 0;
    bool operator==(const FileStamp& other) const;
};

class RegistryFile {
public:
    RegistryFile() = default;
    ~RegistryFile();
    RegistryFile(const RegistryFile&) = delete;
    RegistryFile& operator=(const RegistryFile&) = delete;

    // The file this object reads and writes from now on; what it knew of another is forgotten.
    void Use(const std::wstring& devicePath, const std::string& hostPath);

    enum class Outcome {
        Missing,   // no file (a link that leads nowhere is not missing)
        Unusable,  // what the file is makes it one the program may not use: it cannot be read, is no
                   // text that comes back byte for byte, or nests keys too deep; `why` says which, and
                   // it is never written
        Read,      // `text` is the file's
        Written,   // `text` is what the file now holds
        Unchanged, // the edits changed nothing; `text` is the file's
        Failed,    // the file could not be read or replaced this time and is as it was; `why` says
                   // why (the lock kept by another program, no handle left, a full card)
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string text; // UTF-8 without a byte-order mark
        std::string why;
        // The file held other text than the caller expected: the user's edits are in `text`.
        bool moved = false;
    };

    Result Read();

    // Whether the file differs from what was last read or written here.
    bool Changed() const;
    // Whether a replaced file took a write that is still to be carried in by a Write.
    bool LateWriteWaiting();

    // Applies `edits`, in order, to the file as it is at the moment of the replace, and writes it in
    // its own form (a new file as UTF-8). `expected` is the text the caller believes the file
    // holds. With no edits, only late writes are carried in. Edits are kept for a late save and
    // applied again, so each must hold its own data and give the same file when applied twice.
    Result Write(const std::vector<RegistryEdit>& edits, const std::string& expected);

private:
    // A replaced file, open: `carried` is what of it the registry file holds, as long as it looks
    // as it did (`seen`).
    struct Watched {
        int fd = -1;
        std::string carried;
        FileStamp seen;
    };
    enum class Attempt { Done, Again, Failed };
    // One pass of the timeline above. `believed` is the text the caller last knew.
    Attempt TryOnce(const std::vector<RegistryEdit>& edits, std::string& believed, Result& result);
    // Whether a watched file took a late write: what it holds then is in `content`.
    bool LateContent(Watched& watched, std::string& content);

    std::wstring m_devicePath;
    std::string m_hostPath;
    FileStamp m_stamp;
    std::deque<Watched> m_watched; // the newest first
    // What the program wrote last and the changes that made it, applied again over a late save.
    std::string m_lastWritten;
    std::vector<RegistryEdit> m_lastEdits;
};

} // namespace platform
