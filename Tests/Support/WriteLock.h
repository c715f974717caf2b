#pragma once

// Another program holding a database's write lock: the sqlite3 command-line shell in a transaction it
// has begun and not ended, as a second copy of a tool that writes the file would. The lock is held from
// the constructor (which waits until the shell says it has it) until release() or the end.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace MirvoTest {

class WriteLock {
public:
    explicit WriteLock(const std::filesystem::path& database) {
        int toShell[2];
        int fromShell[2];
        if (::pipe2(toShell, O_CLOEXEC) != 0 || ::pipe2(fromShell, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toShell[0], 0);
            ::dup2(fromShell[1], 1);
            ::execlp("sqlite3", "sqlite3", "-batch", database.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toShell[0]);
        ::close(fromShell[1]);
        in_ = toShell[1];
        out_ = fromShell[0];
        say("BEGIN IMMEDIATE;\nINSERT OR REPLACE INTO meta (key, value) VALUES ('held', 'yes');\nSELECT "
            "'held';\n");
        // The shell answers once the transaction has the lock.
        std::string answer;
        char c = 0;
        while (answer.find("held") == std::string::npos && ::read(out_, &c, 1) == 1) {
            answer += c;
        }
        held_ = answer.find("held") != std::string::npos;
    }
    ~WriteLock() { release(); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    /// Whether the shell started and took the lock (false where sqlite3 is not installed).
    bool held() const { return held_; }

    /// Ends the transaction without a change and the shell with it.
    void release() {
        if (pid_ <= 0) {
            return;
        }
        say("ROLLBACK;\n.quit\n");
        ::close(in_);
        ::close(out_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        held_ = false;
    }

private:
    void say(const std::string& text) {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = ::write(in_, text.data() + done, text.size() - done);
            if (wrote <= 0) {
                return;
            }
            done += std::size_t(wrote);
        }
    }

    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    bool held_ = false;
};

} // namespace MirvoTest
