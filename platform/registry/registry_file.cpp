#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <tuple>
#include <utility>

#include "platform/file_replacement.h"
#include "platform/files/host_files.h"
#include "platform/registry/registry_text_form.h"

namespace platform {
namespace {

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

long long Nanoseconds(const timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; }

FileStamp StampFromStat(const struct stat& info)
{
    return {true, info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

constexpr FileStamp kUntrusted{true, 0, 0, -1, 0, 0};

// A link that leads nowhere is a file that exists (and cannot be read), not a missing one.
FileStamp StampOf(const std::string& host)
{
    struct stat info {};
    if (::stat(host.c_str(), &info) == 0 || ::lstat(host.c_str(), &info) == 0)
        return StampFromStat(info);
    return FileStamp{};
}

// The look of an open file, trusted only when its last change lies before the look: a write in
// the same tick of the file system's clock leaves the times as they were.
FileStamp LookAt(int fd)
{
    timespec now{};
    struct stat info {};
    if (::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0 || ::fstat(fd, &info) != 0 ||
        Nanoseconds(info.st_ctim) >= Nanoseconds(now))
        return kUntrusted;
    return StampFromStat(info);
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
        if (n <= 0)
            return n == 0;
        bytes.append(chunk, static_cast<size_t>(n));
        at += n;
    }
}

struct Descriptor {
    int fd = -1;
    explicit Descriptor(int opened = -1) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The file as it is at one moment, kept open so that a write into it later can be seen.
struct Snapshot {
    RegistryFile::Outcome outcome = RegistryFile::Outcome::Missing;
    Descriptor file;
    std::string bytes;
    FileStamp stamp;
    std::string why;
};

void Take(const std::string& host, Snapshot& now)
{
    struct stat link {};
    if (::lstat(host.c_str(), &link) != 0 && errno == ENOENT)
        return;
    const FileStamp before = StampOf(host);
    now.file.fd = OpenRegularFileForReading(host);
    struct stat info {};
    if (now.file.fd >= 0 && ::fstat(now.file.fd, &info) == 0 && ReadAll(now.file.fd, now.bytes)) {
        now.stamp = StampFromStat(info);
        now.outcome = RegistryFile::Outcome::Read;
        return;
    }
    // Only what the file is makes it unusable; a failure that says nothing of it may pass.
    const int error = errno;
    const bool passes = error == EMFILE || error == ENFILE || error == EINTR || error == EAGAIN || error == ENOMEM;
    now.outcome = passes ? RegistryFile::Outcome::Failed : RegistryFile::Outcome::Unusable;
    now.stamp = passes ? kUntrusted : before;
    const bool leadsNowhere = now.file.fd < 0 && S_ISLNK(link.st_mode) && error == ENOENT;
    now.why = std::string(passes ? "cannot be read for now (" : "cannot be read (") +
        (leadsNowhere ? "it is a link to a file that does not exist" : std::strerror(error)) + ")";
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
// added at its end meanwhile are given in `tail` and taken into `now`, so that a file a user keeps
// adding to is still replaced. The name is looked at last: it is what a save by rename changes.
enum class Held { Same, Added, Other };
Held StillHolds(const std::string& host, Snapshot& now, std::string& tail)
{
    struct stat info {};
    if (now.outcome == RegistryFile::Outcome::Missing)
        return ::lstat(host.c_str(), &info) != 0 && errno == ENOENT ? Held::Same : Held::Other;
    std::string bytes;
    if (!ReadAll(now.file.fd, bytes) || ::stat(host.c_str(), &info) != 0 || info.st_dev != now.stamp.device ||
        info.st_ino != now.stamp.inode || !StartsWith(bytes, now.bytes))
        return Held::Other;
    if (bytes.size() == now.bytes.size())
        return Held::Same;
    tail = bytes.substr(now.bytes.size());
    now.bytes = std::move(bytes);
    return Held::Added;
}

// Processes of the program that write the same file take turns on a lock of its folder, so that
// nothing is added beside the user's file. Another program may keep that lock as long as it likes:
// past the bound the change waits for the next. False when the bound has passed.
constexpr auto kLockWait = std::chrono::milliseconds(1500);
bool LockWithinBound(int folder)
{
    const auto until = std::chrono::steady_clock::now() + kLockWait;
    while (folder >= 0 && ::flock(folder, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Why a replacement of the file failed, as the last error it left says.
std::string NotWritten() { return "cannot be written (" + DescribeReplacementError(GetLastError()) + ")"; }

// How often a change starts again because the file changed under it, or carries in a late write
// it has just seen, before it gives up for this call; a later call carries in what is left.
constexpr int kAttempts = 64;

// How many replaced files are watched: an editor rarely keeps a handle open across more changes.
constexpr std::size_t kWatched = 9;

} // namespace

bool FileStamp::operator==(const FileStamp& other) const
{
    return size >= 0 && other.size >= 0 &&
        std::tie(exists, device, inode, size, modified, changed) ==
        std::tie(other.exists, other.device, other.inode, other.size, other.modified, other.changed);
}

RegistryFile::~RegistryFile() { Use({}, {}); }

void RegistryFile::Use(const std::wstring& devicePath, const std::string& hostPath)
{
    m_devicePath = devicePath;
    m_hostPath = hostPath;
    m_stamp = FileStamp{};
    for (const Watched& watched : m_watched)
        ::close(watched.fd);
    m_watched.clear();
    m_lastWritten.clear();
    m_lastEdits.clear();
}

bool RegistryFile::LateContent(Watched& watched, std::string& content)
{
    const FileStamp look = LookAt(watched.fd);
    if (look == watched.seen || !ReadAll(watched.fd, content))
        return false;
    if (content != watched.carried)
        return true;
    watched.seen = look;
    return false;
}

bool RegistryFile::LateWriteWaiting()
{
    std::string content;
    for (Watched& watched : m_watched) {
        if (LateContent(watched, content))
            return true;
    }
    return false;
}

bool RegistryFile::Changed() const { return !(StampOf(m_hostPath) == m_stamp); }

RegistryFile::Result RegistryFile::Read()
{
    Snapshot now;
    Take(m_hostPath, now);
    m_stamp = now.stamp;
    Result result{now.outcome, {}, now.why};
    RegistryTextForm form;
    if (now.outcome == Outcome::Read && !TextOf(now.bytes, form, result.text, result.why))
        result.outcome = Outcome::Unusable;
    return result;
}

RegistryFile::Result RegistryFile::Write(const std::vector<RegistryEdit>& edits, const std::string& expected)
{
    const std::string folder = m_hostPath.substr(0, m_hostPath.rfind('/'));
    ::mkdir(folder.c_str(), 0777);
    const Descriptor lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!LockWithinBound(lock.fd))
        return Result{Outcome::Failed, {}, "is locked by another program"};
    Result result;
    std::string believed = expected;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Attempt outcome = TryOnce(edits, believed, result);
        if (outcome == Attempt::Failed || (outcome == Attempt::Done && !LateWriteWaiting()))
            return result;
    }
    return result.outcome == Outcome::Written ? result : Result{Outcome::Failed, {}, "kept changing while it was written"};
}

RegistryFile::Attempt RegistryFile::TryOnce(const std::vector<RegistryEdit>& edits, std::string& believed,
                                            Result& result)
{
    // A failure after an earlier attempt's write leaves that write's result.
    auto failed = [&](const std::string& why) {
        if (result.outcome != Outcome::Written)
            result = Result{Outcome::Failed, {}, why};
        return Attempt::Failed;
    };
    // Made before the file is read, so that the time between the read and the look before the
    // replace is as short as it can be.
    FileReplacement replacement(m_devicePath.c_str());
    if (!replacement.Stream())
        return failed(NotWritten());

    // Read, and carry in the late writes, the oldest file first. Appended lines go at the end. A
    // save of the whole text into the file replaced last is the text the program's last changes
    // apply to again, unless the file that took its place was saved whole too.
    Snapshot now;
    Take(m_hostPath, now);
    if (now.outcome == Outcome::Failed) {
        m_stamp = now.stamp;
        return failed(now.why);
    }
    const bool missing = now.outcome == Outcome::Missing;
    std::string base = now.bytes, tails;
    std::vector<RegistryEdit> applied;
    std::vector<std::string> contents(m_watched.size());
    bool newestLate = false, notCarried = false;
    for (std::size_t i = m_watched.size(); now.outcome != Outcome::Unusable && i-- > 0;) {
        const std::string& carried = m_watched[i].carried;
        if (!LateContent(m_watched[i], contents[i])) {
            contents[i] = carried;
            continue;
        }
        const bool appended = StartsWith(contents[i], carried);
        newestLate |= i == 0;
        if (i == 0 && (missing || (!appended && StartsWith(now.bytes, m_lastWritten)))) {
            base = contents[i] + (missing ? std::string() : now.bytes.substr(m_lastWritten.size()));
            applied = m_lastEdits;
        } else if (appended) {
            tails += contents[i].substr(carried.size());
        } else {
            notCarried = true;
        }
    }
    base += tails;
    RegistryTextForm form = RegistryTextForm::Utf8;
    std::string text;
    if (now.outcome == Outcome::Unusable || !TextOf(base, form, text, now.why)) {
        m_stamp = now.stamp;
        result = Result{Outcome::Unusable, {}, now.why};
        return Attempt::Failed;
    }
    result.moved = result.moved || text != believed;
    applied.insert(applied.end(), edits.begin(), edits.end());
    RegistryDocument document(text);
    for (const RegistryEdit& edit : applied)
        edit(document);
    result.text = document.Text();
    std::string written = EncodeRegistryText(form, result.text);
    // Once the attempt is done, what each watched file holds is carried.
    auto done = [&](const std::string& newest) {
        if (notCarried)
            std::fprintf(stderr,
                         "scrivelark: the registry file %s was saved whole into a copy the program had replaced, and "
                         "saved again since; that save is not carried in\n",
                         m_hostPath.c_str());
        for (std::size_t i = 0; i < contents.size(); ++i)
            m_watched[i].carried = std::move(contents[i]);
        if (newestLate)
            m_lastWritten = newest;
        return Attempt::Done;
    };
    if (now.outcome == Outcome::Read && written == now.bytes) {
        replacement.Abandon();
        m_stamp = now.stamp;
        if (result.outcome != Outcome::Written)
            result.outcome = Outcome::Unchanged;
        return done(now.bytes);
    }

    // Write beside, and look again.
    std::fwrite(written.data(), 1, written.size(), replacement.Stream());
    std::string tail, why;
    Held held = StillHolds(m_hostPath, now, tail);
    if (held == Held::Added) {
        std::fwrite(tail.data(), 1, tail.size(), replacement.Stream());
        written += tail;
        // Added lines that make the file one the program may not write send it back to the read,
        // which leaves it alone.
        if (!TextOf(written, form, result.text, why))
            held = Held::Other;
    }
    if (held == Held::Other) {
        replacement.Abandon();
        return Attempt::Again;
    }

    // Rename, when the look made once the new text is on the card still finds the file as it was.
    const FileReplacement::Outcome committed =
        replacement.CommitIfCurrent([&] { return StillHolds(m_hostPath, now, tail) == Held::Same; });
    if (committed == FileReplacement::Outcome::Stale)
        return Attempt::Again;
    if (committed == FileReplacement::Outcome::Failed)
        return failed(NotWritten());
    Snapshot after;
    Take(m_hostPath, after);
    m_stamp = after.outcome == Outcome::Read && after.bytes == written ? after.stamp : kUntrusted;
    result.outcome = Outcome::Written;
    result.moved = result.moved || held == Held::Added;
    believed = result.text;
    done(written);
    m_lastWritten = written;
    m_lastEdits = std::move(applied);

    // The file just replaced is watched for a late write, unless it still has a name (a hard link
    // the user made): then it is the user's file, and what is written into it stays there.
    struct stat replaced {};
    if (::fstat(now.file.fd, &replaced) == 0 && replaced.st_nlink == 0) {
        m_watched.push_front({std::exchange(now.file.fd, -1), now.bytes, kUntrusted});
        if (m_watched.size() > kWatched) {
            ::close(m_watched.back().fd);
            m_watched.pop_back();
        }
    }
    return Attempt::Done;
}

} // namespace platform
