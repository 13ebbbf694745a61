// Reading the settings file, and the pieces the platforms' replace_file share.
#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
long system_read(int fd, void *buffer, size_t size) {
    return _read(fd, buffer, static_cast<unsigned>(size > 1u << 30 ? 1u << 30 : size));
}
#else
long system_read(int fd, void *buffer, size_t size) { return static_cast<long>(::read(fd, buffer, size)); }

int system_flush_folder(const char *folder) {
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    // Some file systems cannot flush a folder at all (EINVAL): nothing more can be done there.
    const int result = fsync(fd) == 0 || errno == EINVAL ? 0 : -1;
    const int error = errno;
    close(fd);
    errno = error;
    return result;
}
#endif

// The file opened for reading without waiting: a pipe without a writer opens at once
// (and is then refused as not a regular file).
int open_for_reading(const char *path) {
#ifdef _WIN32
    const std::wstring wide = widen(path);
    if (wide.empty()) {
        errno = EILSEQ;
        return -1;
    }
    return _wopen(wide.c_str(), _O_RDONLY | _O_BINARY);
#else
    return open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
#endif
}

bool is_regular_file(int fd) {
#ifdef _WIN32
    struct _stat64 info;
    return _fstat64(fd, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
#endif
}

void close_file(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
}

} // namespace

#ifdef _WIN32
file_system_calls file_system = {system_read};

std::wstring widen(const char *text) {
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (units <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, &wide[0], units) != units) return std::wstring();
    wide.resize(static_cast<size_t>(units) - 1);  // drop the converted terminator
    return wide;
}

std::string windows_reason(unsigned long code) {
    char text[256] = "";
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                   0, text, sizeof text, nullptr);
    std::string reason(text, n);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason.empty() ? "Windows error " + std::to_string(code) : reason;
}
#else
file_system_calls file_system = {system_read, system_flush_folder};
#endif

void note_failure(file_failure *failure, const char *step, const std::string &subject, const std::string &reason) {
    if (!failure) return;
    std::snprintf(failure->text, sizeof failure->text, "%s %s: %s", step, subject.c_str(), reason.c_str());
    failure->read_only = false;
}

read_outcome read_settings_file(const char *path, std::string *bytes, file_failure *failure) {
    bytes->clear();
    if (!path || path[0] == '\0') return read_outcome::kMissing;
    const int fd = open_for_reading(path);
    if (fd < 0) {
        // No file there: a missing name, or a "folder" on the way that is a file.
        if (errno == ENOENT || errno == ENOTDIR) return read_outcome::kMissing;
        note_failure(failure, "open", path, std::strerror(errno));
        return read_outcome::kNotRead;
    }
    const char *refusal = nullptr;
    int error = 0;
    if (!is_regular_file(fd)) {
        refusal = "it is not a regular file";
    } else {
        // One byte more than the largest file tells a file that is too large.
        char chunk[4096];
        while (bytes->size() <= kLargestSettingsFile) {
            const long n = file_system.read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0) break;
            bytes->append(chunk, static_cast<size_t>(n));
        }
        if (bytes->size() > kLargestSettingsFile) refusal = "it is larger than 1 MiB";
    }
    close_file(fd);
    if (refusal || error) {
        note_failure(failure, "read", path, refusal ? refusal : std::strerror(error));
        bytes->clear();
        return read_outcome::kNotRead;
    }
    return read_outcome::kRead;
}
