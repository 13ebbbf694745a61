// What a host learns of failures: vl_last_error after settings files that cannot be
// written, and vl_run refused (VL_RUN_REFUSED) while a run is under way, from a callback
// or from another thread arriving at the same moment.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "frame/state.h"
#include "test_support.h"

namespace {

// A text a host can decode: whole UTF-8 characters only.
bool is_utf8(const std::string &text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// What one run told: the last error and the note while the run went on (after a setting
// changed and was written at once), and the last error after it.
struct RunReport {
    int32_t code = -1;
    std::string error_in_run;
    std::string note_in_run;
    std::string error_after;
};

// A run on the settings page that switches "mute" (a setting written at once), looks at
// the next poll, then quits. `between` runs after that look, before the quit.
RunReport run_changing_a_setting(const std::string &ini, const std::function<void()> &between = {}) {
    RunReport report;
    vt::Host host;
    host.status = [&](vl_status &, int call) {
        if (call == 1) {
            vl_test_set_focus("mute");
            vt::push_key(SDLK_RETURN);
        }
        if (call == 3) {
            report.error_in_run = vl_last_error();
            report.note_in_run = vl_test_note();
            if (between) between();
            vt::push_quit();
        }
    };
    vl_set_start_page(VL_PAGE_SETTINGS);
    report.code = vt::run_host(ini, host);
    vl_set_start_page(VL_PAGE_MAIN);
    report.error_after = vl_last_error();
    return report;
}

constexpr const char *kNotWritten = "vorla_ui: settings file not written: ";

TEST(LastError, UnwritableSettingsPathsAreNamedWithTheirReason) {
    vt::TempDir dir;
    const std::string file = dir.file("file.txt");
    vt::write_file(file, "a file, not a folder");
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    const std::string long_path = dir.path() + "/" + std::string(600, 'l') + ".ini";

    struct Row {
        const char *what;         // what the row proves
        std::string path;
        std::string must_name;    // the path (or its start) as the text names it
        const char *reason;       // the step and the system's reason
    } rows[] = {
        {"a path of 512 bytes or more is refused whole, named by its start", long_path,
         long_path.substr(0, 40), "its path is longer than 511 bytes"},
        {"an empty path names no file", "", "", "the path is empty"},
        {"a missing folder: the temporary file cannot be created", dir.file("missing/vorla.ini"),
         dir.file("missing/vorla.ini"), "create a temporary file for "},
        {"a path through a regular file: not a folder", file + "/vorla.ini", file + "/vorla.ini",
         "create a temporary file for "},
        // Windows allows no line break in a name: opening the file to read it fails already.
        {"a path with a line break: named on one line, the break a space", dir.file("two\nlines/vorla.ini"),
         dir.file("two lines/vorla.ini"),
#ifdef _WIN32
         "not read, left as it is: "},
#else
         "create a temporary file for "},
#endif
        {"a path naming a folder: not read, and so never written over", folder, folder, "not read, left as it is: "},
#ifndef _WIN32
        {"a folder where the system refuses new files", "/proc/vorla.ini", "/proc/vorla.ini",
         "create a temporary file for "},
#endif
    };
    for (const Row &row : rows) {
        const RunReport report = run_changing_a_setting(row.path);
        EXPECT_EQ(report.code, VL_EXIT_QUIT) << row.what;
        EXPECT_EQ(report.error_in_run.rfind(kNotWritten, 0), 0u) << row.what << ": " << report.error_in_run;
        EXPECT_EQ(report.note_in_run, "") << row.what << ": the player sees nothing of it";
        EXPECT_EQ(report.error_after, report.error_in_run) << row.what;
        EXPECT_NE(report.error_after.find(row.must_name), std::string::npos) << row.what << ": " << report.error_after;
        EXPECT_NE(report.error_after.find(row.reason), std::string::npos) << row.what << ": " << report.error_after;
        // After the step and the file, the system's reason: never an empty one.
        EXPECT_GT(report.error_after.size(), report.error_after.rfind(": ") + 2) << row.what;
        EXPECT_EQ(report.error_after.find('\n'), std::string::npos) << row.what;
    }

    const RunReport good = run_changing_a_setting(dir.file("vorla.ini"));
    EXPECT_EQ(good.error_in_run, "");
    EXPECT_EQ(good.error_after, "");
    EXPECT_TRUE(vt::file_exists(dir.file("vorla.ini")));
}

// The reasons are the system's own texts, checked here for Linux's C library.
TEST(LastError, SystemReasonsOfTheFailedSteps) {
#ifdef _WIN32
    GTEST_SKIP() << "the reasons are the C library's texts; these are glibc's";
#else
    vt::TempDir dir;
    const std::string file = dir.file("file.txt");
    vt::write_file(file, "x");
    struct Row {
        std::string path;
        const char *ending;
    } rows[] = {
        {dir.file("missing/vorla.ini"), ": No such file or directory"},
        {file + "/vorla.ini", ": Not a directory"},
    };
    for (const Row &row : rows) {
        const std::string error = run_changing_a_setting(row.path).error_after;
        const size_t at = error.size() - std::string(row.ending).size();
        EXPECT_EQ(error.find(row.ending), at) << error;
    }
    // Permission checks do not bite for root; for anyone else a read-only folder is one more row.
    if (geteuid() != 0) {
        const std::string locked = dir.file("locked");
        std::filesystem::create_directory(locked);
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        const std::string error = run_changing_a_setting(locked + "/vorla.ini").error_after;
        EXPECT_NE(error.find(": Permission denied"), std::string::npos) << error;
    }
#endif
}

// A path too long to use is named by its start, cut before a character it would split.
TEST(LastError, LongPathIsCutAtAWholeCharacter) {
    vt::TempDir dir;
    for (size_t pad = 0; pad < 3; ++pad) {  // the cut falls on each byte of a character once
        std::string long_path = dir.path() + "/" + std::string(pad, 'p');
        while (long_path.size() < 600) long_path += "\xE8\xA9\xA6";  // a three-byte character
        const std::string error = run_changing_a_setting(long_path).error_after;
        EXPECT_NE(error.find("longer than 511 bytes"), std::string::npos) << error;
        EXPECT_TRUE(is_utf8(error)) << "cut after " << pad;
    }
}

// A write during the run may fail and a later one succeed, or the other way round:
// after the run the text tells about the last write, made at the end with every setting.
TEST(LastError, TheLastWriteOfTheRunDecides) {
    vt::TempDir dir;
    const std::string folder = dir.file("later");
    const std::string ini = folder + "/vorla.ini";

    const RunReport made_later = run_changing_a_setting(ini, [&] { std::filesystem::create_directory(folder); });
    EXPECT_NE(made_later.error_in_run.find("create "), std::string::npos) << made_later.error_in_run;
    EXPECT_EQ(made_later.error_after, "");
    EXPECT_TRUE(vt::file_exists(ini));

    const RunReport removed_later = run_changing_a_setting(ini, [&] { std::filesystem::remove_all(folder); });
    EXPECT_EQ(removed_later.error_in_run, "");
    EXPECT_NE(removed_later.error_after.find("create a temporary file for " + ini), std::string::npos)
        << removed_later.error_after;
}

#ifndef _WIN32
// A settings file that exists but is not read: the window starts at once with the defaults,
// the run writes nothing over the file (not even after a setting changed), and the last
// error, during the run and after it, says why. A read-only file is read but not replaced.
// Each run is a child process with a deadline, as the ordinary user.
TEST(SettingsNotSaved, FilesNotReadOrReadOnlyAreLeftAsTheyAre) {
    vt::TempDir dir;
    vt::give_to_ordinary_user(dir.path());
    const std::string mine = "[video]\r\nscale=5\r\n[link]\r\nname=Keep Me\r\n";
    const std::string fifo = dir.file("fifo.ini"), zero = dir.file("zero.ini"), folder = dir.file("folder.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", zero);
    std::filesystem::create_directory(folder);
    const std::string locked = dir.file("locked.ini"), read_only = dir.file("read-only.ini");
    for (const std::string &file : {locked, read_only}) {
        vt::write_file(file, mine);
        vt::give_to_ordinary_user(file);
    }
    chmod(locked.c_str(), 0);
    chmod(read_only.c_str(), 0444);

    struct Row {
        const char *what;
        std::string path;
        std::string error;  // the whole last error
        const char *scale;  // shown by the run
    } rows[] = {
        {"a pipe with no writer", fifo, VL_ERROR_SETTINGS_NOT_READ "read " + fifo + ": it is not a regular file", "3"},
        {"a link to /dev/zero", zero, VL_ERROR_SETTINGS_NOT_READ "read " + zero + ": it is not a regular file", "3"},
        {"a folder", folder, VL_ERROR_SETTINGS_NOT_READ "read " + folder + ": it is not a regular file", "3"},
        {"a file the user may not read", locked, VL_ERROR_SETTINGS_NOT_READ "open " + locked + ": Permission denied", "3"},
        {"a read-only file", read_only, VL_ERROR_SETTINGS_READ_ONLY + read_only, "5"},
    };
    for (const Row &row : rows) {
        const vt::ChildResult child = vt::run_in_child(
            [&] {
                std::string scale;
                const RunReport report = run_changing_a_setting(row.path, [&] { scale = std::to_string(vl.settings.scale); });
                return std::to_string(report.code) + "\n" + report.error_in_run + "\n" + report.error_after + "\n" +
                       report.note_in_run + "\n" + scale + "\n" +
                       std::to_string(vl_settings_not_saved(report.error_after.c_str()));
            },
            true, 20000);
        EXPECT_TRUE(child.finished) << row.what << ": the run did not end within 20 s";
        EXPECT_EQ(child.output, "0\n" + row.error + "\n" + row.error + "\n\n" + row.scale + "\n1") << row.what;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(std::filesystem::read_symlink(zero), "/dev/zero");
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(vt::read_file(locked), mine);
    EXPECT_EQ(vt::read_file(read_only), mine);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5) << "no file left beside them";
}
#endif

#ifdef _WIN32
// Another program (a virus scanner, a backup or sync tool) holds vorla.ini open without
// FILE_SHARE_DELETE, which refuses the move over it: a short hold is waited out, one that
// lasts the whole run is reported with the old file intact and no temporary file left.
HANDLE hold_open(const std::string &path) {
    const std::wstring wide(path.begin(), path.end());  // the test's paths are ASCII
    return CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(SettingsNotSaved, AFileHeldOpenForAMomentIsWaitedOut) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[audio]\r\nmute=0\r\n");
    std::thread holder;
    const RunReport report = run_changing_a_setting(ini, [&] {
        HANDLE file = hold_open(ini);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        holder = std::thread([file] {
            Sleep(100);
            CloseHandle(file);
        });
    });
    holder.join();
    EXPECT_EQ(report.error_after, "");
    EXPECT_NE(vt::read_file(ini).find("\r\nmute=1\r\n"), std::string::npos);
}

TEST(SettingsNotSaved, AFileHeldOpenThroughTheRunIsReportedAndKept) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    const std::string old = "[audio]\r\nmute=0\r\n";
    vt::write_file(ini, old);
    HANDLE file = hold_open(ini);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const RunReport report = run_changing_a_setting(ini);
    CloseHandle(file);
    EXPECT_EQ(report.error_after.rfind(VL_ERROR_SETTINGS_NOT_WRITTEN "rename ", 0), 0u) << report.error_after;
    EXPECT_TRUE(vl_settings_not_saved(report.error_after.c_str()));
    EXPECT_EQ(vt::read_file(ini), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file left";
}
#endif

TEST(SettingsNotSaved, ThePredicateKnowsEveryKindAndNothingElse) {
    EXPECT_TRUE(vl_settings_not_saved(VL_ERROR_SETTINGS_NOT_WRITTEN "rename a to b: Is a directory"));
    EXPECT_TRUE(vl_settings_not_saved(VL_ERROR_SETTINGS_NOT_READ "read a: it is not a regular file"));
    EXPECT_TRUE(vl_settings_not_saved(VL_ERROR_SETTINGS_READ_ONLY "/a/vorla.ini"));
    EXPECT_FALSE(vl_settings_not_saved("vorla_ui: SDL_CreateWindow failed: no"));
    EXPECT_FALSE(vl_settings_not_saved("vorla_ui: vl_run called while a run is under way; refused"));
    EXPECT_FALSE(vl_settings_not_saved("vorla_ui: settings file not"));
    EXPECT_FALSE(vl_settings_not_saved(""));
    EXPECT_FALSE(vl_settings_not_saved(nullptr));
}

// vl_run from inside a callback: refused with -1, the refusal in the last error at once,
// the run under way untouched (its path, page and records), and that run's own end
// (settings written) leaves no error behind.
TEST(RefusedRun, FromInsideACallbackReturnsMinusOneAndChangesNothing) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    const std::string other = dir.file("other.ini");
    int32_t inner = 0;
    std::string err, error_in_run, path_after, page_after;
    int32_t state_after = -1;
    vt::Host host;
    host.status = [&](vl_status &status, int call) {
        status.state = VL_BUILD_READY;
        if (call == 1) {
            testing::internal::CaptureStderr();
            inner = vl_run(other.c_str(), nullptr);
            err = testing::internal::GetCapturedStderr();
            error_in_run = vl_last_error();
            path_after = vl.settings_path;
            page_after = vl_test_page();
            state_after = vl.status.state;
        }
        if (call == 3) vt::push_quit();
    };
    vl_set_start_page(VL_PAGE_ONLINE);
    EXPECT_EQ(vt::run_host(ini, host), VL_EXIT_QUIT);
    vl_set_start_page(VL_PAGE_MAIN);
    EXPECT_EQ(inner, VL_RUN_REFUSED);
    EXPECT_EQ(err, "vorla_ui: vl_run called while a run is under way; refused\n");
    EXPECT_EQ(error_in_run + "\n", err);
    EXPECT_EQ(path_after, ini);
    EXPECT_EQ(page_after, "online");
    EXPECT_EQ(state_after, VL_BUILD_READY);
    EXPECT_GE(host.status_calls, 4) << "the run went on";
    EXPECT_FALSE(vt::file_exists(other));
    EXPECT_STREQ(vl_last_error(), "");
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

// Two host threads call vl_run at the same moment, released together round after round.
// Whichever gets in holds its run open until the other's call has returned, so the calls
// always overlap: exactly one run and one refusal each round, never a crash.
namespace two_threads {

std::atomic<int> returned{0};

void hold_until_the_other_returned(vl_status *) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (returned.load() == 0 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    vt::push_quit();
}

// Releases the two threads of a round together: each arrives, then spins until both have.
struct StartLine {
    std::atomic<int> arrived{0};
    void arrive_and_wait() {
        arrived.fetch_add(1);
        while (arrived.load() < 2) std::this_thread::yield();
    }
};

} // namespace two_threads

TEST(RefusedRun, TwoThreadsArrivingTogetherGiveOneRunAndOneRefusal) {
    using namespace two_threads;
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vl_set_poll_interval(1);
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        returned = 0;
        StartLine line;
        int32_t codes[2] = {0, 0};
        std::string errors[2];
        auto host_thread = [&](int k) {
            line.arrive_and_wait();
            codes[k] = vl_run(ini.c_str(), hold_until_the_other_returned);
            errors[k] = vl_last_error();  // this thread's own text
            returned.fetch_add(1);
            // SDL keeps per-thread data (its error text) for threads it did not start
            // until they release it; a host that ends its threads does the same.
            SDL_TLSCleanup();
        };
        testing::internal::CaptureStderr();
        std::thread a(host_thread, 0), b(host_thread, 1);
        a.join();
        b.join();
        testing::internal::GetCapturedStderr();

        const int refused = (codes[0] == VL_RUN_REFUSED) + (codes[1] == VL_RUN_REFUSED);
        ASSERT_EQ(refused, 1) << "round " << round << ": codes " << codes[0] << ", " << codes[1];
        const int loser = codes[0] == VL_RUN_REFUSED ? 0 : 1;
        EXPECT_EQ(codes[1 - loser], VL_EXIT_QUIT) << "round " << round;
        EXPECT_EQ(errors[loser], "vorla_ui: vl_run called while a run is under way; refused") << "round " << round;
        EXPECT_EQ(errors[1 - loser], "") << "round " << round;
        EXPECT_EQ(SDL_WasInit(0), 0u) << "round " << round;
    }
    // The refusal stays on the thread that was refused: during a run here, another
    // thread is refused, and this thread's text, read in the run's callback right after,
    // is still the run's own (""). The run then ends cleanly.
    std::string other_error, own_error = "not read";
    vt::Host host;
    host.status = [&](vl_status &, int call) {
        if (call != 1) return;
        testing::internal::CaptureStderr();
        std::thread other([&] {
            EXPECT_EQ(vl_run(ini.c_str(), nullptr), VL_RUN_REFUSED);
            other_error = vl_last_error();
            SDL_TLSCleanup();
        });
        other.join();
        testing::internal::GetCapturedStderr();
        own_error = vl_last_error();
        vt::push_quit();
    };
    EXPECT_EQ(vt::run_host(ini, host), VL_EXIT_QUIT);
    EXPECT_EQ(other_error, "vorla_ui: vl_run called while a run is under way; refused");
    EXPECT_EQ(own_error, "");
    EXPECT_STREQ(vl_last_error(), "");
}

// Refused inside a callback, the text says so at once; the run's own failed last write
// then takes its place, and the next run clears it when it starts.
TEST(RefusedRun, TheNextRunClearsTheLastErrorWhenItStarts) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    std::string in_callback, at_next_start;
    vt::Host nested;
    nested.status = [&](vl_status &, int call) {
        if (call != 1) return;
        testing::internal::CaptureStderr();
        vl_run(ini.c_str(), nullptr);
        testing::internal::GetCapturedStderr();
        in_callback = vl_last_error();
        vt::push_quit();
    };
    EXPECT_EQ(vt::run_host(dir.file("missing/vorla.ini"), nested), VL_EXIT_QUIT);
    EXPECT_NE(in_callback.find("refused"), std::string::npos);
    EXPECT_EQ(std::string(vl_last_error()).rfind(kNotWritten, 0), 0u) << vl_last_error();

    vt::Host next;
    next.status = [&](vl_status &, int call) {
        if (call == 0) at_next_start = vl_last_error();
        if (call == 1) vt::push_quit();
    };
    EXPECT_EQ(vt::run_host(ini, next), VL_EXIT_QUIT);
    EXPECT_EQ(at_next_start, "");
    EXPECT_STREQ(vl_last_error(), "");
}

} // namespace
