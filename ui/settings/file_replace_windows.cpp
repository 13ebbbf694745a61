// replace_file on Windows: a temporary file of a random name beside the target, created
// with CREATE_NEW, flushed, and moved over the target; a move refused by another process
// that holds the file open is retried for a short while.
#ifdef _WIN32
#define _CRT_RAND_S  // rand_s, the system's random source
#include <stdlib.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "file_io.h"

namespace {

constexpr int kMostNameAttempts = 100;
// Waits between attempts to move the file, in milliseconds: about 300 ms in all, which
// outlasts the scans of antivirus, backup and sync tools that open a file just written,
// and keeps the window's thread short of a noticeable stall.
constexpr DWORD kMoveRetryMillis[] = {5, 10, 20, 40, 80, 150};

std::wstring random_part() {
    wchar_t text[17];
    unsigned int high = 0, low = 0;
    rand_s(&high);
    rand_s(&low);
    std::swprintf(text, 17, L"%08x%08x", high, low);
    return std::wstring(text).substr(0, 12);
}

bool is_read_only(const std::wstring &path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
           !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Another process has the file open in a way that forbids replacing it, for now.
bool is_transient(DWORD error, const std::wstring &target) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           (error == ERROR_ACCESS_DENIED && !is_read_only(target));
}

bool move_over(const std::wstring &from, const std::wstring &to, DWORD *error) {
    for (size_t attempt = 0;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        *error = GetLastError();
        if (attempt == sizeof kMoveRetryMillis / sizeof *kMoveRetryMillis || !is_transient(*error, to)) return false;
        Sleep(kMoveRetryMillis[attempt]);
    }
}

bool write_all(HANDLE file, const char *bytes, size_t size) {
    while (size > 0) {
        const DWORD part = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, bytes, part, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

} // namespace

bool replace_file(const char *path, const char *bytes, size_t size, file_failure *failure) {
    if (!path || path[0] == '\0') {
        note_failure(failure, "open", "\"\"", "the path is empty");
        return false;
    }
    const std::wstring target = widen(path);
    if (target.empty()) {
        note_failure(failure, "open", path, std::strerror(EILSEQ));
        return false;
    }
    // The player's own way to keep a program from changing the file.
    if (is_read_only(target)) {
        if (failure) {
            std::snprintf(failure->text, sizeof failure->text, "%s", path);
            failure->read_only = true;
        }
        return false;
    }

    // Same folder as the target, so the final move never crosses volumes. A name taken by
    // anything is passed over, never opened.
    const std::string utf8_path = path;
    std::string temporary;
    std::wstring wide_temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    for (int attempt = 0; attempt < kMostNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        const std::wstring part = random_part();
        temporary = utf8_path + "." + std::string(part.begin(), part.end()) + ".tmp";
        wide_temporary = target + L"." + part + L".tmp";
        file = CreateFileW(wide_temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        error = GetLastError();
        if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        note_failure(failure, "create a temporary file for", path, windows_reason(error));
        return false;
    }
    const char *failed = nullptr;
    if (!write_all(file, bytes, size))
        failed = "write";
    else if (!FlushFileBuffers(file))
        failed = "flush to disk";
    if (failed) error = GetLastError();
    if (!CloseHandle(file) && !failed) {
        failed = "close";
        error = GetLastError();
    }
    if (!failed) {
        if (move_over(wide_temporary, target, &error)) return true;
        note_failure(failure, "rename", temporary + " to " + path, windows_reason(error));
    } else {
        note_failure(failure, failed, temporary, windows_reason(error));
    }
    DeleteFileW(wide_temporary.c_str());
    return false;
}
#endif
