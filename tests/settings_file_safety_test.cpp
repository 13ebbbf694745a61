// vorla.ini against what the disk, the file and other processes do: files that exist but
// are not read (and so never written over), UTF-16 files, links, permission bits, read-only
// files, names taken beside the file, faults of the system calls, and two savers at once.
// Permission cases run their subject as an ordinary user (root ignores permissions), and
// cases that could hang run in a child process with a deadline.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "settings/file_io.h"
#include "settings/settings.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// Only the entry names are kept and then sorted, so a comparison with an expected list does not
// depend on the order the directory iterator yields, which is unspecified; links, pipes and
// folders are listed too.
std::vector<std::string> folder_entries(const std::string &path) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Starting from the defaults means two records built with the same scale are identical, so their
// saved texts can be compared as strings.
vl_settings with_scale(int32_t scale) {
    vl_settings s;
    default_settings(&s);
    s.scale = scale;
    return s;
}

#endif

// The text a record saves as (written once to a scratch file).
std::string saved_text(const vl_settings &s) {
    // Each call makes its own scratch folder, so the reference text comes from a save into a new,
    // empty place and not from the file under test.
    vt::TempDir dir;
    const std::string path = dir.file("vorla.ini");
    EXPECT_EQ(save_settings(path.c_str(), &s), 0);
    return vt::read_file(path);
}

// Writes the byte-order mark, then every UTF-16 code unit as two bytes in the chosen order; a
// surrogate pair is already two units in the u16string and is copied unit by unit. Example: 0x00E9
// gives E9 00 little-endian and 00 E9 big-endian.
std::string utf16(const std::u16string &text, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

TEST(SettingsFileReading, Utf16WithAByteOrderMarkReadsAsTheSameTextInUtf8) {
    // A character outside the BMP (a surrogate pair) in a comment, Latin-1 letters in values.
    const std::u16string text = u"; \U0001F3AE mine\r\n[video]\r\nscale=5\r\n[link]\r\nname=Jos\u00e9\r\nhost=h\u00f6st\r\n";
    // Must hold the same text as `text`, so that decoding each UTF-16 row yields exactly these
    // UTF-8 bytes.
    const std::string utf8 = "; \xF0\x9F\x8E\xAE mine\r\n[video]\r\nscale=5\r\n[link]\r\nname=Jos\xC3\xA9\r\nhost=h\xC3\xB6st\r\n";
    vt::TempDir dir;
    const std::string path = dir.file("vorla.ini");
    vt::write_file(path, utf8);
    // Loaded from the plain UTF-8 file, this record is the reference each encoded row must match.
    vl_settings expected;
    ASSERT_EQ(load_settings(path.c_str(), &expected), kLoadRead);
    ASSERT_EQ(expected.scale, 5);
    ASSERT_STREQ(expected.name, "Jos\xC3\xA9");

    struct Row {
        const char *encoding;
        std::string bytes;
    } rows[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 LE", utf16(text, false)},
        {"UTF-16 BE", utf16(text, true)},
    };
    // Every row overwrites the same path, so the save at the end of one row never leaks into the
    // next.
    for (const Row &row : rows) {
        vt::write_file(path, row.bytes);
        vl_settings s;
        EXPECT_EQ(load_settings(path.c_str(), &s), kLoadRead) << row.encoding;
        // memcmp compares every byte of the record, so this passes only if loading fills the whole
        // record the same way for each encoding.
        EXPECT_EQ(std::memcmp(&s, &expected, sizeof s), 0) << row.encoding;
        // The next save writes the usual file: UTF-8 with CR LF, no mark.
        ASSERT_EQ(save_settings(path.c_str(), &s), 0);
        // The text is compared with a fresh save of the reference, so a mark or the source
        // encoding carried into the output would show here.
        EXPECT_EQ(vt::read_file(path), saved_text(expected)) << row.encoding;
    }
}

TEST(SettingsFileReading, AReadErrorIsNotTakenForAnEmptyFile) {
    vt::TempDir dir;
    const std::string path = dir.file("vorla.ini");
    vt::write_file(path, "[video]\r\nscale=5\r\n");
    // The whole table is copied so it can be put back right after the call, before any expectation
    // that could stop the test with the fault still in place.
    const file_system_calls saved = file_system;
    // Every read fails with EIO, so the file opens but yields no bytes.
    file_system.read = [](int, void *, size_t) -> long {
        errno = EIO;
        return -1;
    };
    vl_settings s;
    file_failure failure{};
    const int32_t result = load_settings(path.c_str(), &s, &failure);
    file_system = saved;
    // A failed read reports kLoadNotRead rather than passing for an empty file that would then be
    // overwritten.
    EXPECT_EQ(result, kLoadNotRead);
    EXPECT_EQ(std::string(failure.text), "read " + path + ": " + std::strerror(EIO));
    EXPECT_EQ(s.scale, 3) << "the defaults";
}

#ifndef _WIN32
// What load_settings gave in a child: its result, the failure's text and the scale read.
std::string load_in_child_report(const std::string &path) {
    // Run in a child so a blocking open only stalls that process; the result, failure text and
    // scale are joined with '|' for one comparison.
    vl_settings s;
    file_failure failure{};
    const int32_t result = load_settings(path.c_str(), &s, &failure);
    return std::to_string(result) + "|" + failure.text + "|" + std::to_string(s.scale);
}

TEST(SettingsFileReading, FilesThatExistButAreNotReadLeaveTheDefaultsAtOnce) {
    vt::TempDir dir;
    vt::give_to_ordinary_user(dir.path());
    const std::string fifo = dir.file("fifo.ini");
    // A pipe with no writer blocks a plain open for reading, which is why this row needs the
    // child's deadline.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = dir.file("zero.ini"), urandom = dir.file("urandom.ini");
    fs::create_symlink("/dev/zero", zero);
    fs::create_symlink("/dev/urandom", urandom);
    const std::string folder = dir.file("folder.ini");
    fs::create_directory(folder);
    const std::string large = dir.file("large.ini");
    std::string big = "[video]\r\nscale=5\r\n";
    while (big.size() <= kLargestSettingsFile) big += "; padding padding padding padding padding padding\r\n";
    vt::write_file(large, big);
    const std::string locked = dir.file("locked.ini");
    vt::write_file(locked, "[video]\r\nscale=5\r\n");
    vt::give_to_ordinary_user(locked);
    // Mode 0 refuses reading to an ordinary user; root would ignore it.
    chmod(locked.c_str(), 0);

    struct Row {
        const char *what;
        std::string path;
        std::string report;  // result|failure|scale
    } rows[] = {
        {"a pipe with no writer", fifo, "2|read " + fifo + ": it is not a regular file|3"},
        {"a link to /dev/zero", zero, "2|read " + zero + ": it is not a regular file|3"},
        {"a link to /dev/urandom", urandom, "2|read " + urandom + ": it is not a regular file|3"},
        {"a folder", folder, "2|read " + folder + ": it is not a regular file|3"},
        {"a file of more than 1 MiB", large, "2|read " + large + ": it is larger than 1 MiB|3"},
        {"a file its user may not read", locked, "2|open " + locked + ": Permission denied|3"},
        {"no file at all", dir.file("absent.ini"), "1||3"},
    };
    for (const Row &row : rows) {
        // finished is false when the child is still running at the 5000 ms deadline; the output is
        // then compared with the expected report.
        const vt::ChildResult child = vt::run_in_child([&] { return load_in_child_report(row.path); }, true, 5000);
        EXPECT_TRUE(child.finished) << row.what << ": still reading after 5 s";
        EXPECT_EQ(child.output, row.report) << row.what;
    }
}

TEST(SettingsFileWriting, ALinkStaysALinkAndTheFileItNamesIsWritten) {
    vt::TempDir dir;
    fs::create_directory(dir.file("real"));
    const std::string real = dir.file("real/settings.ini");
    vt::write_file(real, "[video]\r\nscale=4\r\n");
    const std::string link = dir.file("vorla.ini"), chain = dir.file("chain.ini"), dangling = dir.file("new.ini");
    // A relative target resolves from the link's folder, so a save that resolved it from the
    // working directory would write elsewhere.
    fs::create_symlink("real/settings.ini", link);  // relative: from the link's folder
    // A link to a link: the save must follow both hops.
    fs::create_symlink(link, chain);
    // The target does not exist yet; the save creates it through the link.
    fs::create_symlink(dir.file("real/later.ini"), dangling);
    const vl_settings s = with_scale(2);
    for (const std::string &path : {link, chain, dangling}) {
        ASSERT_EQ(save_settings(path.c_str(), &s), 0) << path;
        // The link is written through, not replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(path)) << path;
        EXPECT_EQ(vt::read_file(path), saved_text(s)) << path;
    }
    EXPECT_EQ(vt::read_file(real), saved_text(s));
    EXPECT_EQ(vt::read_file(dir.file("real/later.ini")), saved_text(s));
    // No temporary file is left in the target folder.
    EXPECT_EQ(folder_entries(dir.file("real")), (std::vector<std::string>{"later.ini", "settings.ini"}));
}

TEST(SettingsFileWriting, ThePermissionBitsOfTheReplacedFileAreKept) {
    vt::TempDir dir;
    // A fixed umask makes the mode of a new file predictable: 0666 & ~022 = 0644; the umask is
    // process-wide, so it is restored at the end.
    const mode_t previous_mask = umask(022);
    const vl_settings s = with_scale(2);
    for (mode_t mode : {0600, 0640, 0664}) {
        const std::string path = dir.file("vorla" + std::to_string(mode) + ".ini");
        vt::write_file(path, "x");
        chmod(path.c_str(), mode);
        ASSERT_EQ(save_settings(path.c_str(), &s), 0);
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
        EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    }
    const std::string fresh = dir.file("fresh.ini");
    ASSERT_EQ(save_settings(fresh.c_str(), &s), 0);
    struct stat info;
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u) << "a new file: 0666 less the umask";
    umask(previous_mask);
}

// As the ordinary user: a read-only file, and a folder that takes no new file.
TEST(SettingsFileWriting, AFileThatMayNotChangeIsLeftAsItIs) {
    vt::TempDir dir;
    // The folder is handed to the ordinary user so each row's refusal comes from the mode bits set
    // below.
    vt::give_to_ordinary_user(dir.path());
    const std::string old = "[video]\r\nscale=4\r\n";
    const std::string read_only = dir.file("read-only.ini");
    vt::write_file(read_only, old);
    vt::give_to_ordinary_user(read_only);
    chmod(read_only.c_str(), 0444);
    fs::create_directory(dir.file("closed"));
    const std::string in_closed = dir.file("closed/vorla.ini");
    vt::write_file(in_closed, old);
    vt::give_to_ordinary_user(in_closed);
    vt::give_to_ordinary_user(dir.file("closed"));
    // 0555 lets the folder be read but not take new entries, so no temporary file can be made
    // beside the file.
    chmod(dir.file("closed").c_str(), 0555);

    struct Row {
        const char *what;
        std::string path;
        std::string report;  // result|read_only|failure
    } rows[] = {
        {"a read-only file", read_only, "-1|1|" + read_only},
        {"a folder the user may not write", in_closed,
         "-1|0|create a temporary file for " + in_closed + ": Permission denied"},
    };
    for (const Row &row : rows) {
        const vt::ChildResult child = vt::run_in_child(
            [&] {
                const vl_settings s = with_scale(2);
                file_failure failure{};
                const int32_t result = save_settings(row.path.c_str(), &s, &failure);
                return std::to_string(result) + "|" + std::to_string(failure.read_only) + "|" + failure.text;
            },
            true);
        EXPECT_TRUE(child.finished) << row.what;
        EXPECT_EQ(child.output, row.report) << row.what;
        EXPECT_EQ(vt::read_file(row.path), old) << row.what;
    }
    // Neither folder holds a temporary file after the failed saves.
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"closed", "read-only.ini"}));
    EXPECT_EQ(folder_entries(dir.file("closed")), std::vector<std::string>{"vorla.ini"});
    // Write permission is given back so the scratch folder can be removed.
    chmod(dir.file("closed").c_str(), 0755);
}

// Another user who can write the folder plants a link or a pipe where a temporary file
// was once made: the save neither follows the link nor waits on the pipe.
TEST(SettingsFileWriting, LinksAndPipesPlantedAtTemporaryNamesAreNeitherFollowedNorWaitedOn) {
    vt::TempDir dir;
    // The planted entry sits at the name formed by the path plus ".tmp".
    const std::string path = dir.file("vorla.ini"), planted = path + ".tmp";
    const std::string victim = dir.file("victim.txt");
    vt::write_file(victim, "not yours");
    struct Row {
        const char *what;
        bool pipe;
    } rows[] = {{"a link to another file", false}, {"a pipe with no reader", true}};
    for (const Row &row : rows) {
        // Clears what the previous row planted.
        fs::remove(planted);
        // A pipe with no reader: opening it for writing would block.
        if (row.pipe)
            ASSERT_EQ(mkfifo(planted.c_str(), 0666), 0);
        else
            fs::create_symlink(victim, planted);
        vt::write_file(path, "[video]\r\nscale=4\r\n");
        const vt::ChildResult child = vt::run_in_child(
            [&] {
                const vl_settings s = with_scale(2);
                return std::to_string(save_settings(path.c_str(), &s));
            },
            false, 5000);
        EXPECT_TRUE(child.finished) << row.what << ": still saving after 5 s";
        EXPECT_EQ(child.output, "0") << row.what;
        // The save ends with a regular file at the path, not the planted link.
        EXPECT_FALSE(fs::is_symlink(path)) << row.what;
        EXPECT_EQ(vt::read_file(path), saved_text(with_scale(2))) << row.what;
        EXPECT_EQ(vt::read_file(victim), "not yours") << row.what;
        EXPECT_TRUE(row.pipe ? fs::is_fifo(planted) : fs::is_symlink(planted)) << row.what << ": left alone";
    }
    // The planted name is still there and no other temporary file remains.
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"victim.txt", "vorla.ini", "vorla.ini.tmp"}));
}

// The hook lambdas capture nothing, so what they record goes in this global.
std::vector<std::string> flushed_folders;

TEST(SettingsFileWriting, TheFolderIsFlushedAfterTheRenameAndAFailedFlushIsReported) {
    vt::TempDir dir;
    const std::string path = dir.file("vorla.ini");
    const file_system_calls saved = file_system;
    flushed_folders.clear();
    file_system.flush_folder = [](const char *folder) {
        flushed_folders.push_back(folder);
        return 0;
    };
    const vl_settings s = with_scale(2);
    EXPECT_EQ(save_settings(path.c_str(), &s), 0);
    // Exactly one flush, of the folder that holds the file.
    EXPECT_EQ(flushed_folders, std::vector<std::string>{dir.path()});

    file_system.flush_folder = [](const char *) {
        errno = EIO;
        return -1;
    };
    const vl_settings other = with_scale(5);
    file_failure failure{};
    // With the flush failing, the rename has already happened: the file holds the new text, yet
    // the save returns -1.
    const int32_t result = save_settings(path.c_str(), &other, &failure);
    file_system = saved;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(std::string(failure.text), "flush the folder " + dir.path() + ": " + std::strerror(EIO));
    EXPECT_EQ(vt::read_file(path), saved_text(other)) << "renamed, but not known to be on the disk";
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"vorla.ini"});
}

// Two processes save one file over and over while this one reads it: every read is one of
// the two whole files, and no temporary file is left behind.
TEST(SettingsFileWriting, TwoProcessesSavingOneFileNeverShowAReaderATornFile) {
    vt::TempDir dir;
    const std::string path = dir.file("vorla.ini");
    // The two whole texts a reader may see; any other read counts as torn.
    const std::string texts[2] = {saved_text(with_scale(2)), saved_text(with_scale(5))};
    vt::write_file(path, texts[0]);
    constexpr int kSaves = 300;
    // Each writer thread decrements this once its child ends; the reading loop runs until both are
    // done.
    std::atomic<int> running{2};
    // Written by the writer threads and read only after join, which orders those writes before the
    // read.
    bool finished[2] = {false, false};
    std::vector<std::thread> writers;
    for (int k = 0; k < 2; ++k)
        writers.emplace_back([&, k] {
            // Each child saves kSaves times and prints how many failed; finished holds only if it
            // printed "0" before the 60000 ms deadline.
            finished[k] = vt::run_in_child(
                              [&] {
                                  const vl_settings s = with_scale(k == 0 ? 2 : 5);
                                  int failed = 0;
                                  for (int i = 0; i < kSaves; ++i) failed += save_settings(path.c_str(), &s) != 0;
                                  return std::to_string(failed);
                              },
                              false, 60000)
                              .output == "0";
            --running;
        });
    int reads = 0, torn = 0;
    // Reads as fast as possible while either child is saving, to catch the file between a write
    // and its rename.
    while (running > 0) {
        const std::string text = vt::read_file(path);
        ++reads;
        if (text != texts[0] && text != texts[1]) ++torn;
    }
    for (std::thread &writer : writers) writer.join();
    EXPECT_TRUE(finished[0] && finished[1]) << "every save of both succeeded";
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    EXPECT_GT(reads, 0);
    // None of the 600 saves left a temporary file behind.
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"vorla.ini"});
}
#endif

} // namespace
