// The registry file on disk: the forms its text comes in, and how a change of the program's reaches
// it without taking away an edit the user makes at the same moment.
//
// The user may edit the file whenever they like, with an editor that saves in place or by a rename,
// and knows nothing of this program's writes. So a change is applied to the file as it is when the
// program replaces it: the file is read, the change applied, the new text written beside it, and
// only if the file still holds what was read does the new text take its place; else it is read
// again. A write that still lands in the file the program has just replaced (an editor that had it
// open) is carried into the new file at once or at the next call, and so are lines appended through
// a handle held while the program replaced the file several times.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry/registry_document.h"

namespace platform {

// How the file's text is stored, kept as the user's editor saved it whenever the program writes.
enum class RegistryTextForm { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// The file's bytes as UTF-8 text without a byte-order mark. False, with `why`, for UTF-16 that would
// not come back byte for byte (an odd byte count, a unit that is no character): such a file is
// left alone.
bool DecodeRegistryBytes(const std::string& bytes, RegistryTextForm& form, std::string& text, std::string& why);
std::string EncodeRegistryText(RegistryTextForm form, const std::string& text);

// What the file was when it was last read or written: a file that differs is read again.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileStamp& other) const;
};

// The file's stamp now. A link that leads nowhere is a file that exists (and cannot be read), not a
// missing one.
FileStamp StampOf(const std::string& hostPath);

using RegistryEdit = std::function<void(RegistryDocument&)>;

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
        Unusable,  // a file that cannot be read, is no text the program may write back, or nests keys
                   // too deep; `why` says which, and it is never written
        Read,      // `text` is the file's
        Written,   // `text` is what the file now holds
        Unchanged, // the edits changed nothing; `text` is the file's
        Failed,    // the file could not be replaced; it is as it was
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
    // Whether a write went into the file that the last replacement took the place of, to be carried
    // into the file by a Write.
    bool LateWriteWaiting() const;

    // Applies `edits`, in order, to the file as it is at the moment of the replace, and writes it in
    // its own form (a new file as UTF-8). `expected` is the text the caller believes the file
    // holds. With no edits, only what went into the replaced file is carried in. Edits are kept for
    // that and applied again, so each must hold its own data and give the same file when applied
    // twice.
    Result Write(const std::vector<RegistryEdit>& edits, const std::string& expected);

private:
    // The file the last replacement took the place of, open, with what it held then, what took its
    // place and the changes that made it: a write into it after that is the user's and is carried
    // into the new file.
    struct Replaced {
        int fd = -1;
        std::string held;
        std::string written;
        std::vector<RegistryEdit> edits;
    };
    // A file replaced before the last one, open, with what of it is in the file already: lines
    // appended to it through a handle opened before it was replaced are carried in too.
    struct Earlier {
        int fd = -1;
        std::string carried;
    };
    bool LateWrite(std::string& late) const;
    // The lines appended to the earlier files since they were carried in, in order, and what each
    // holds now (for `CarriedEarlier` once the lines are in the file).
    std::string EarlierTails(std::vector<std::string>& contents) const;
    void CarriedEarlier(std::vector<std::string> contents);
    bool EarlierWriteWaiting() const;
    // Keeps the file just replaced; the one replaced before it joins the earlier files, of which
    // `carried` is in the file.
    void Replace(int fd, std::string held, std::string written, std::vector<RegistryEdit> edits,
                 std::string carried);
    void Forget();

    std::wstring m_devicePath;
    std::string m_hostPath;
    FileStamp m_stamp;
    Replaced m_replaced;
    std::deque<Earlier> m_earlier; // the newest first
};

} // namespace platform
