// File access for vorla.ini: UTF-8 paths on every platform, a bounded read that never
// waits on a device or a pipe, and the all-or-nothing replacement that keeps the old file
// whenever a save cannot complete.
#pragma once

#include <cstddef>
#include <string>

// Why a file could not be read or replaced, as one line: the step that failed, the file it
// acted on and the system's reason, e.g. "create a temporary file for /a/vorla.ini: No such
// file or directory". Long enough for two paths of the settings file's 511 bytes.
struct file_failure {
    char text[1280];
    bool read_only;  // replace_file refused a file that is read-only; `text` is then its path
};

// The largest settings file that is read: the written one is about 1.4 KB, so anything
// near this is not a settings file, and reading it whole would only cost time and memory.
constexpr size_t kLargestSettingsFile = 1u << 20;

enum class read_outcome {
    kRead,     // `bytes` holds the whole file
    kMissing,  // no such file
    kNotRead,  // it exists but could not be opened or read, is not a regular file, or is too
               // large; `failure` says which. It must not be written over.
};

// Reads the regular file at `path` (links followed) of at most kLargestSettingsFile bytes.
// Opening never waits: a pipe without a writer or a device is refused, not read.
read_outcome read_settings_file(const char *path, std::string *bytes, file_failure *failure);

// Writes `bytes` to a new temporary file beside the file `path` names (following links, so
// a link stays a link), keeps the old file's permission bits, and moves it over that file
// in one step; on POSIX the folder is then flushed, so the move survives a power cut. The
// temporary file has a random name and is created exclusively, never through a link. A
// read-only file is not replaced (`failure->read_only`). On any failure the temporary file
// is removed, the file is left exactly as it was, the reason goes to `failure` when it is
// not null, and false is returned. On Windows a move refused by another process that holds
// the file open is retried for a few hundred milliseconds first.
bool replace_file(const char *path, const char *bytes, size_t size, file_failure *failure = nullptr);

// The system calls behind the two functions that a real disk seldom makes fail. Tests
// replace them to inject those faults; everything else is tested on real files.
struct file_system_calls {
    long (*read)(int fd, void *buffer, size_t size);  // read(2); -1 with errno on failure
#ifndef _WIN32
    int (*flush_folder)(const char *folder);  // fsync of a folder; 0, or -1 with errno
#endif
};
extern file_system_calls file_system;

// Puts "<step> <subject>: <reason>" into `failure` when it is not null (read_only cleared).
void note_failure(file_failure *failure, const char *step, const std::string &subject, const std::string &reason);

#ifdef _WIN32
// UTF-8 to UTF-16 for the wide Windows file calls; empty on invalid input.
std::wstring widen(const char *text);
// The system's text for a Windows error code, on one line.
std::string windows_reason(unsigned long code);
#endif
