// A subject run in a child process (POSIX): with a deadline, so that a hang fails the test
// instead of blocking it, and, where this process is root, as the user nobody, so that file
// permissions count (root ignores them).
#pragma once

#ifndef _WIN32
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace vt {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

// Makes `path` the ordinary user's (when this process is root), so that a child run as
// that user can work in it.
inline void give_to_ordinary_user(const std::string &path) {
    if (geteuid() == 0 && chown(path.c_str(), kNobody, kNoGroup) != 0) perror("chown");
}

struct ChildResult {
    bool finished = false;  // false: still running at the deadline, and killed
    std::string output;     // what the body returned
};

// Runs `body` in a child process, as the ordinary user when `as_ordinary_user` and this
// process is root, and waits at most `deadline_ms` for it.
inline ChildResult run_in_child(const std::function<std::string()> &body, bool as_ordinary_user,
                                int deadline_ms = 10000) {
    ChildResult result;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        if (as_ordinary_user && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0))
            _exit(3);
        const std::string output = body();
        for (size_t at = 0; at < output.size();) {
            const ssize_t n = write(pipe_ends[1], output.data() + at, output.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(pipe_ends[1]);
    if (child < 0) {
        close(pipe_ends[0]);
        return result;
    }
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
        if (elapsed >= deadline_ms) break;
        pollfd readable{pipe_ends[0], POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(deadline_ms - elapsed)) <= 0) continue;
        char chunk[512];
        const ssize_t n = read(pipe_ends[0], chunk, sizeof chunk);
        if (n <= 0) {  // the child closed its end: it has ended
            result.finished = true;
            break;
        }
        result.output.append(chunk, static_cast<size_t>(n));
    }
    close(pipe_ends[0]);
    if (!result.finished) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    result.finished = result.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

} // namespace vt
#endif
