// Another program's exclusive lock on a folder, as `flock -x FOLDER COMMAND` takes it, for tests of
// what the program does while it cannot have the lock. Should the program still wait for it after
// a long while, the lock is let go, so that the test ends with a failure instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

class ForeignLock {
public:
    explicit ForeignLock(const std::string& folder) : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_taken = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
        m_watch = std::thread([this] {
            std::unique_lock guard(m_mutex);
            if (!m_released.wait_for(guard, std::chrono::seconds(30), [this] { return m_done; }))
                m_waitedTooLong = true;
            if (m_fd >= 0)
                ::close(m_fd);
        });
    }
    ~ForeignLock() { Release(); }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool Taken() const { return m_taken; }
    void Release()
    {
        {
            std::lock_guard guard(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
        if (m_watch.joinable())
            m_watch.join();
    }
    // Whether the lock had to be let go because the test did not get on.
    bool WaitedTooLong()
    {
        std::lock_guard guard(m_mutex);
        return m_waitedTooLong;
    }

private:
    int m_fd;
    bool m_taken = false;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    bool m_waitedTooLong = false;
    std::thread m_watch;
};

} // namespace test_support
