// replace_file on POSIX systems: a temporary file of a random name beside the target,
// created exclusively, flushed, renamed over the target, and the folder flushed.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "file_io.h"

namespace {

constexpr int kMostLinks = 40;             // as the kernel follows (ELOOP past it)
constexpr int kMostNameAttempts = 100;     // names already taken before giving up
constexpr mode_t kNewFileMode = 0666;      // less the umask, as any new file

std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of links ends at (the path itself when it is no link); a link's relative
// target counts from the link's folder. The file need not exist.
bool follow_links(const std::string &path, std::string *target, std::string *reason) {
    std::string current = path;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            *target = current;
            return true;
        }
        std::vector<char> link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t n = readlink(current.c_str(), link.data(), link.size());
        if (n < 0) {
            *reason = std::strerror(errno);
            return false;
        }
        const std::string named(link.data(), static_cast<size_t>(n));
        current = named[0] == '/' ? named : folder_of(current) + "/" + named;
    }
    *reason = std::strerror(ELOOP);
    return false;
}

// Twelve hexadecimal digits no other user can guess: from the kernel's random source, or
// (where it fails) the clock and the process; O_EXCL keeps the file safe either way.
std::string random_part() {
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 20);
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mix >> (8 * i));
    }
    char text[13];
    for (size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    return text;
}

bool write_all(int fd, const char *bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool replace_file(const char *path, const char *bytes, size_t size, file_failure *failure) {
    if (!path || path[0] == '\0') {
        note_failure(failure, "open", "\"\"", "the path is empty");
        return false;
    }
    std::string target, reason;
    if (!follow_links(path, &target, &reason)) {
        note_failure(failure, "follow the link", path, reason);
        return false;
    }
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    // The player's own way to keep a program from changing the file.
    if (exists && S_ISREG(old.st_mode) && access(target.c_str(), W_OK) != 0 && errno == EACCES) {
        if (failure) {
            std::snprintf(failure->text, sizeof failure->text, "%s", target.c_str());
            failure->read_only = true;
        }
        return false;
    }

    // Same folder as the target, so the final move never crosses file systems. A name
    // taken by anything (a file, a link, a pipe) is passed over, never opened.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kMostNameAttempts && fd < 0; ++attempt) {
        temporary = target + "." + random_part() + ".tmp";
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  exists ? S_IRUSR | S_IWUSR : kNewFileMode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        note_failure(failure, "create a temporary file for", target, std::strerror(errno));
        return false;
    }
    // The first step that fails names the failure, with errno as that step left it.
    const char *failed = nullptr;
    int error = 0;
    if (exists && fchmod(fd, old.st_mode & 07777) != 0)
        failed = "set the permissions of";
    else if (!write_all(fd, bytes, size))
        failed = "write";
    else if (fsync(fd) != 0)
        failed = "flush to disk";
    if (failed) error = errno;
    if (close(fd) != 0 && !failed) {
        failed = "close";
        error = errno;
    }
    if (!failed) {
        if (std::rename(temporary.c_str(), target.c_str()) == 0) {
            const std::string folder = folder_of(target);
            if (file_system.flush_folder(folder.c_str()) == 0) return true;
            note_failure(failure, "flush the folder", folder, std::strerror(errno));
            return false;  // the file is replaced, but the move may not survive a power cut
        }
        note_failure(failure, "rename", temporary + " to " + target, std::strerror(errno));
    } else {
        note_failure(failure, failed, temporary, std::strerror(error));
    }
    std::remove(temporary.c_str());
    return false;
}
#endif
