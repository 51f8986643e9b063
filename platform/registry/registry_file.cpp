#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/file_replacement.h"
#include "platform/files/host_files.h"
#include "platform/text/utf8.h"
#include "platform/win32_text.h"

namespace platform {
namespace {

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16LittleMark[] = "\xFF\xFE";
const char kUtf16BigMark[] = "\xFE\xFF";

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

FileStamp StampFromStat(const struct stat& info)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

// A stamp no file has: the file is read again at the next call.
FileStamp UnknownStamp()
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = -1;
    return stamp;
}

// The whole of an open file from its start, whatever was read from it before.
bool ReadAll(int fd, std::string& bytes)
{
    bytes.clear();
    char chunk[65536];
    for (off_t at = 0;;) {
        ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk, static_cast<size_t>(n));
        at += n;
    }
}

// The file as it is at one moment, kept open so that a write into it later can be seen.
struct Snapshot {
    RegistryFile::Outcome outcome = RegistryFile::Outcome::Missing;
    int fd = -1;
    std::string bytes;
    FileStamp stamp;
    std::string why;

    Snapshot() = default;
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    ~Snapshot()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int Release() { return std::exchange(fd, -1); }
};

void Take(const std::string& host, Snapshot& now)
{
    struct stat link {};
    if (::lstat(host.c_str(), &link) != 0 && errno == ENOENT)
        return;
    now.stamp = StampOf(host);
    now.outcome = RegistryFile::Outcome::Unusable;
    now.fd = OpenRegularFileForReading(host);
    if (now.fd < 0) {
        bool leadsNowhere = S_ISLNK(link.st_mode) && errno == ENOENT;
        now.why = std::string("cannot be read (") +
            (leadsNowhere ? "it is a link to a file that does not exist" : std::strerror(errno)) + ")";
        return;
    }
    struct stat info {};
    if (::fstat(now.fd, &info) != 0 || !ReadAll(now.fd, now.bytes)) {
        now.why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return;
    }
    now.stamp = StampFromStat(info);
    now.outcome = RegistryFile::Outcome::Read;
}

// The file's text, or why the program may not use it.
bool TextOf(const std::string& bytes, RegistryTextForm& form, std::string& text, std::string& why)
{
    if (!DecodeRegistryBytes(bytes, form, text, why))
        return false;
    RegistryTree tree;
    if (ParseRegistryText(text, tree) == kRegistryTooDeep) {
        why = "nests keys deeper than " + std::to_string(kDeepestRegistryKey) + " levels";
        return false;
    }
    return true;
}

// Whether the file at `host` is still the one `now` read, holding what it held. Lines the user
// added at its end meanwhile are added to the replacement too (in `tail`), so that a file a user
// keeps adding to is still replaced.
enum class Held { Same, Added, Other };
Held StillHolds(const std::string& host, Snapshot& now, std::string& tail)
{
    if (now.outcome == RegistryFile::Outcome::Missing) {
        struct stat info {};
        return ::lstat(host.c_str(), &info) != 0 && errno == ENOENT ? Held::Same : Held::Other;
    }
    // The name is looked at last: it is what a save by rename changes, and the replace follows.
    std::string bytes;
    if (!ReadAll(now.fd, bytes))
        return Held::Other;
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0 || info.st_dev != now.stamp.device || info.st_ino != now.stamp.inode)
        return Held::Other;
    if (bytes == now.bytes)
        return Held::Same;
    if (!StartsWith(bytes, now.bytes))
        return Held::Other;
    tail = bytes.substr(now.bytes.size());
    now.bytes = std::move(bytes);
    return Held::Added;
}

// The stamp of the file at `host` when it holds what the program wrote; else one that makes the
// next call read the file, whose text is then someone else's.
FileStamp StampOfWritten(const std::string& host, const std::string& written)
{
    int fd = OpenRegularFileForReading(host);
    if (fd < 0)
        return UnknownStamp();
    struct stat info {};
    std::string bytes;
    bool ours = ::fstat(fd, &info) == 0 && ReadAll(fd, bytes) && bytes == written;
    ::close(fd);
    return ours ? StampFromStat(info) : UnknownStamp();
}

// What the file should be made from when the user wrote into the file the program had just
// replaced: it held `held` and became `late`, while the program put `written` in its place, which
// is `now`. `again` says whether the program's changes that made `written` are to be applied again.
std::string WithLateWrite(const std::string& held, const std::string& late, const std::string& written,
                          const std::string& now, const std::string& host, bool& again)
{
    again = false;
    // Lines added at the end, the common edit, are carried over as they are.
    if (StartsWith(late, held))
        return now + late.substr(held.size());
    again = true;
    if (now == written)
        return late;
    if (StartsWith(now, written))
        return late + now.substr(written.size());
    // The file saved whole into the replaced file and edited again in the new one: the later edit
    // is kept.
    std::fprintf(stderr,
                 "scrivelark: the registry file %s was saved twice while the program wrote it; the later save is "
                 "kept\n",
                 host.c_str());
    return now;
}

// Other processes of the program that write the same file wait for each other. The folder is
// locked rather than a file of its own, so nothing is added beside the user's file.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd;
};

// How often a write starts again because the file changed under it, or carries in a write into
// the file it replaced, before it gives up for this call; a later call carries in what is left.
constexpr int kRounds = 64;

// How many files replaced before the last one are watched for lines appended through a handle
// opened before they were replaced.
constexpr std::size_t kEarlierWatched = 8;

// Whether an open file has lost its last name, so that what is written into it can reach the user
// only by being carried into the registry file. A file that still has a name (a hard link the user
// made) is a file of the user's, and what is written into it stays there.
bool NamelessFile(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_nlink == 0;
}

} // namespace

bool FileStamp::operator==(const FileStamp& other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
        modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
        changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
}

FileStamp StampOf(const std::string& hostPath)
{
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) == 0 || ::lstat(hostPath.c_str(), &info) == 0)
        return StampFromStat(info);
    return FileStamp{};
}

bool DecodeRegistryBytes(const std::string& bytes, RegistryTextForm& form, std::string& text, std::string& why)
{
    const bool little = StartsWith(bytes, kUtf16LittleMark);
    if (!little && !StartsWith(bytes, kUtf16BigMark)) {
        const bool marked = StartsWith(bytes, kUtf8Mark);
        form = marked ? RegistryTextForm::Utf8WithMark : RegistryTextForm::Utf8;
        text = marked ? bytes.substr(3) : bytes;
        return true;
    }
    form = little ? RegistryTextForm::Utf16LittleEndian : RegistryTextForm::Utf16BigEndian;
    std::string units = bytes.substr(2);
    if (units.size() % 2 != 0) {
        why = "is UTF-16 with an odd number of bytes";
        return false;
    }
    if (!little) {
        for (size_t i = 0; i < units.size(); i += 2)
            std::swap(units[i], units[i + 1]);
    }
    text = NarrowFromWide(WideFromUtf16(reinterpret_cast<const BYTE*>(units.data()), units.size() / 2));
    if (EncodeRegistryText(form, text) != bytes) {
        why = "holds UTF-16 units that are no text";
        return false;
    }
    return true;
}

std::string EncodeRegistryText(RegistryTextForm form, const std::string& text)
{
    switch (form) {
    case RegistryTextForm::Utf8:
        return text;
    case RegistryTextForm::Utf8WithMark:
        return kUtf8Mark + text;
    case RegistryTextForm::Utf16LittleEndian:
    case RegistryTextForm::Utf16BigEndian:
        break;
    }
    const bool little = form == RegistryTextForm::Utf16LittleEndian;
    std::string bytes = little ? kUtf16LittleMark : kUtf16BigMark;
    for (char16_t unit : Utf16FromWide(WideFromNarrow(text))) {
        char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

RegistryFile::~RegistryFile() { Forget(); }

void RegistryFile::Use(const std::wstring& devicePath, const std::string& hostPath)
{
    m_devicePath = devicePath;
    m_hostPath = hostPath;
    m_stamp = FileStamp{};
    Forget();
}

void RegistryFile::Forget()
{
    if (m_replaced.fd >= 0)
        ::close(m_replaced.fd);
    m_replaced = {};
    for (const Earlier& earlier : m_earlier)
        ::close(earlier.fd);
    m_earlier.clear();
}

void RegistryFile::Replace(int fd, std::string held, std::string written, std::vector<RegistryEdit> edits,
                           std::string carried)
{
    if (m_replaced.fd >= 0)
        m_earlier.push_front({m_replaced.fd, std::move(carried)});
    if (m_earlier.size() > kEarlierWatched) {
        ::close(m_earlier.back().fd);
        m_earlier.pop_back();
    }
    m_replaced = {fd, std::move(held), std::move(written), std::move(edits)};
}

bool RegistryFile::LateWrite(std::string& late) const
{
    return m_replaced.fd >= 0 && NamelessFile(m_replaced.fd) && ReadAll(m_replaced.fd, late) &&
        late != m_replaced.held;
}

std::string RegistryFile::EarlierTails(std::vector<std::string>& contents) const
{
    std::string tails;
    contents.clear();
    // The oldest first, as the lines were most likely written.
    for (auto earlier = m_earlier.rbegin(); earlier != m_earlier.rend(); ++earlier) {
        std::string content;
        if (!NamelessFile(earlier->fd) || !ReadAll(earlier->fd, content))
            content = earlier->carried;
        if (StartsWith(content, earlier->carried)) {
            tails += content.substr(earlier->carried.size());
        } else {
            // Saved whole through a handle held while the program wrote the file more than once:
            // nothing tells which of its lines are new, and the file as it is now is kept.
            std::fprintf(stderr,
                         "scrivelark: the registry file %s was saved into a copy the program had replaced twice; "
                         "that save is not carried in\n",
                         m_hostPath.c_str());
        }
        contents.insert(contents.begin(), std::move(content));
    }
    return tails;
}

void RegistryFile::CarriedEarlier(std::vector<std::string> contents)
{
    for (std::size_t i = 0; i < contents.size() && i < m_earlier.size(); ++i)
        m_earlier[i].carried = std::move(contents[i]);
}

bool RegistryFile::EarlierWriteWaiting() const
{
    std::vector<std::string> contents;
    if (!EarlierTails(contents).empty())
        return true;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        if (contents[i] != m_earlier[i].carried)
            return true;
    }
    return false;
}

bool RegistryFile::Changed() const { return !(StampOf(m_hostPath) == m_stamp); }

bool RegistryFile::LateWriteWaiting() const
{
    std::string late;
    return LateWrite(late) || EarlierWriteWaiting();
}

RegistryFile::Result RegistryFile::Read()
{
    Snapshot now;
    Take(m_hostPath, now);
    m_stamp = now.stamp;
    Result result;
    result.outcome = now.outcome;
    result.why = now.why;
    RegistryTextForm form;
    if (now.outcome == Outcome::Read && !TextOf(now.bytes, form, result.text, result.why))
        result.outcome = Outcome::Unusable;
    return result;
}

RegistryFile::Result RegistryFile::Write(const std::vector<RegistryEdit>& edits, const std::string& expected)
{
    const std::string folder = m_hostPath.substr(0, m_hostPath.rfind('/'));
    ::mkdir(folder.c_str(), 0777);
    FolderLock lock(folder);
    Result result;
    std::string believed = expected;
    for (int round = 0; round < kRounds; ++round) {
        // Made before the file is read, so that the time between the read and the check before the
        // replace is as short as it can be.
        FileReplacement replacement(m_devicePath.c_str());
        if (!replacement.Stream())
            return result;
        Snapshot now;
        Take(m_hostPath, now);
        std::string base = now.bytes;
        std::string late;
        std::vector<RegistryEdit> applied;
        const bool carrying = LateWrite(late);
        if (carrying) {
            bool again = true;
            base = now.outcome == Outcome::Missing
                ? late
                : WithLateWrite(m_replaced.held, late, m_replaced.written, now.bytes, m_hostPath, again);
            if (again)
                applied = m_replaced.edits;
        }
        std::vector<std::string> earlier;
        base += EarlierTails(earlier);
        applied.insert(applied.end(), edits.begin(), edits.end());
        RegistryTextForm form = RegistryTextForm::Utf8;
        std::string text;
        if (now.outcome == Outcome::Unusable || !TextOf(base, form, text, now.why)) {
            replacement.Abandon();
            m_stamp = now.stamp;
            result.outcome = Outcome::Unusable;
            result.why = now.why;
            return result;
        }
        result.moved = result.moved || text != believed;
        RegistryDocument document(text);
        for (const RegistryEdit& edit : applied)
            edit(document);
        result.text = document.Text();
        if (now.outcome == Outcome::Read && EncodeRegistryText(form, result.text) == now.bytes) {
            replacement.Abandon();
            m_stamp = now.stamp;
            if (carrying) {
                // What went into the replaced file is in this one already.
                m_replaced.held = late;
                m_replaced.written = now.bytes;
            }
            CarriedEarlier(std::move(earlier));
            if (result.outcome != Outcome::Written)
                result.outcome = Outcome::Unchanged;
            return result;
        }
        std::string written = EncodeRegistryText(form, result.text);
        std::fwrite(written.data(), 1, written.size(), replacement.Stream());
        std::fflush(replacement.Stream());
        Held held = Held::Added;
        bool added = false;
        for (std::string tail; held == Held::Added && round < kRounds; ++round) {
            held = StillHolds(m_hostPath, now, tail);
            if (held == Held::Added) {
                std::fwrite(tail.data(), 1, tail.size(), replacement.Stream());
                std::fflush(replacement.Stream());
                written += tail;
                added = true;
            }
        }
        // A file whose added lines make it one the program may not write is read again, and so
        // left alone.
        std::string why;
        if (held != Held::Same || (added && !TextOf(written, form, result.text, why))) {
            replacement.Abandon();
            continue;
        }
        result.moved = result.moved || added;
        // Asked again once the new content is on the card, just before it takes the name: the
        // sync can take long enough for the user to save meanwhile, and then it starts again.
        std::string unseen;
        const FileReplacement::Outcome committed =
            replacement.CommitIfCurrent([&] { return StillHolds(m_hostPath, now, unseen) == Held::Same; });
        if (committed == FileReplacement::Outcome::Stale)
            continue;
        if (committed == FileReplacement::Outcome::Failed)
            return result.outcome == Outcome::Written ? result : Result{};
        m_stamp = StampOfWritten(m_hostPath, written);
        CarriedEarlier(std::move(earlier));
        Replace(now.Release(), now.bytes, written, std::move(applied), carrying ? late : m_replaced.held);
        result.outcome = Outcome::Written;
        believed = result.text;
        if (!LateWrite(late) && !EarlierWriteWaiting())
            return result;
    }
    // Given up for this call; a write still to be carried in is seen as a change at the next one.
    return result.outcome == Outcome::Written ? result : Result{};
}

} // namespace platform
