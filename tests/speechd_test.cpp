// The Linux speech backend against the real client library (libspeechd.so.2): a small
// SSIP server on a Unix socket, named by SPEECHD_ADDRESS, answers as speech-dispatcher
// does and records what the library asked to say. And a connection that fails leaves
// the run going, silent, with the failure told.
#ifdef __linux__

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "input_steps.h"
#include "test_support.h"

namespace {

// Serves one client at a time until stopped: 208 to SET, 230 to SPEAK, 225 after the
// text's ".", 210 to CANCEL, 231 to QUIT. Records "SET ...", "CANCEL ..." and
// "SAY <text>" in order.
class SsipServer {
public:
    // The server listens and starts serving on its own thread before the constructor returns, so
    // it is ready when the test sets SPEECHD_ADDRESS. A bind or listen failure is reported as a
    // test failure, but construction goes on.
    explicit SsipServer(const std::string &path) : path_(path) {
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf bounds the copy to the size of sun_path.
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener_, 4) != 0)
            ADD_FAILURE() << "cannot listen on " << path;
        thread_ = std::thread([this] { serve(); });
    }
    ~SsipServer() {
        // stop_ is set first; the poll loop wakes at least every 20 ms, sees it and returns, so
        // join completes. Unlinking frees the socket path.
        stop_ = true;
        thread_.join();
        close(listener_);
        unlink(path_.c_str());
    }
    std::vector<std::string> log() {
        // Returns a copy taken under the lock, because the serving thread may still be appending.
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }

private:
    void note(const std::string &entry) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(entry);
    }
    // The (void)! discards write's result.
    static void reply(int fd, const char *text) { (void)!write(fd, text, std::strlen(text)); }

    // One line of SSIP; the text of a SPEAK until its "." line. Commands are case-blind.
    void on_line(int fd, const std::string &raw) {
        // Command lines are uppercased before matching, but text lines inside a SPEAK keep their
        // case, so the log records the words as sent.
        std::string line = raw;
        if (!in_text_)
            for (char &c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (in_text_) {
            if (line == ".") {
                in_text_ = false;
                note("SAY " + text_);
                reply(fd, "225-1\r\n225 OK MESSAGE QUEUED\r\n");
            } else {
                // Lines are joined with \n. A leading ".." loses one dot, which undoes the
                // dot-stuffing that lets a text line begin with "." without ending the message.
                text_ += (text_.empty() ? "" : "\n") + (line.rfind("..", 0) == 0 ? line.substr(1) : line);
            }
        } else if (line.rfind("SET ", 0) == 0) {
            note(line);
            reply(fd, "208 OK\r\n");
        } else if (line == "SPEAK") {
            in_text_ = true;
            text_.clear();
            reply(fd, "230 OK RECEIVING DATA\r\n");
        } else if (line.rfind("CANCEL", 0) == 0) {
            note(line);
            reply(fd, "210 OK CANCELED\r\n");
        } else if (line == "QUIT") {
            reply(fd, "231 HAPPY HACKING\r\n");
        } else {
            note("?? " + line);
            reply(fd, "300 ERR UNKNOWN\r\n");
        }
    }

    void serve() {
        int client = -1;
        std::string pending;
        while (!stop_) {
            // The loop polls the client once one is connected and the listener otherwise, so one
            // client is served at a time and others wait in the backlog.
            pollfd fds[1] = {{client >= 0 ? client : listener_, POLLIN, 0}};
            if (poll(fds, 1, 20) <= 0) continue;
            if (client < 0) {
                client = accept(listener_, nullptr, nullptr);
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(client, buffer, sizeof buffer);
            // End of stream or a read error drops the client together with any partial line, and
            // the listener is polled again.
            if (n <= 0) {
                close(client);
                client = -1;
                pending.clear();
                continue;
            }
            pending.append(buffer, static_cast<size_t>(n));
            // Every complete CR LF line goes to on_line and is erased; a partial line waits for
            // more bytes.
            for (size_t end; (end = pending.find("\r\n")) != std::string::npos; pending.erase(0, end + 2))
                on_line(client, pending.substr(0, end));
        }
        if (client >= 0) close(client);
    }

    std::string path_;
    int listener_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> log_;
    // True between SPEAK and its "." line. Only the serving thread touches this flag and text_, so
    // neither needs the lock.
    bool in_text_ = false;
    std::string text_;
};

std::vector<std::function<void()>> a_few_moves() {
    // Six steps: a Down key, then five steps that each call vl_test_set_focus with a name and
    // press Return. Both tests share the list, so their spoken texts can be compared.
    return {
        [] { vt::push_key(SDLK_DOWN); },
        [] { vl_test_set_focus("settings"); vt::push_key(SDLK_RETURN); },
        [] { vl_test_set_focus("mute"); vt::push_key(SDLK_RETURN); },
        [] { vl_test_set_focus("back"); vt::push_key(SDLK_RETURN); },
        [] { vl_test_set_focus("input"); vt::push_key(SDLK_RETURN); },
        [] { vl_test_set_focus("reset"); vt::push_key(SDLK_RETURN); },
    };
}

TEST(Speechd, TheClientLibraryHandsEveryUtteranceToTheServer) {
    vt::TempDir dir;
    const std::string socket_path = dir.file("speechd.sock");
    SsipServer server(socket_path);
    // The unix_socket: address points the client library at this test's server.
    vt::ScopedEnv address("SPEECHD_ADDRESS", ("unix_socket:" + socket_path).c_str());
    vl_set_narration(VL_NARRATION_ON);
    // stderr is captured so the test can require that a working connection prints nothing.
    testing::internal::CaptureStderr();
    const vt::StepRun run = vt::run_steps(dir.file("vorla.ini"), a_few_moves());
    const std::string err = testing::internal::GetCapturedStderr();
    vl_set_narration(VL_NARRATION_OFF);
    // As in the failure test, timed_out is how a run ends after going through all its steps.
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(err, "");
    EXPECT_STREQ(vl_last_error(), "");

    // What was said, each utterance but the note after a CANCEL that cut the one before.
    std::vector<std::string> said;
    // Starts true, so the later EXPECT_FALSE also fails if the note is never said.
    bool cancelled_before_note = true;
    const std::vector<std::string> log = server.log();
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].rfind("SAY ", 0) != 0) continue;
        said.push_back(log[i].substr(4));
        // i >= 2 keeps the index in range for the first two entries.
        const bool after_cancel = i >= 2 && log[i - 2].rfind("CANCEL", 0) == 0;  // CANCEL, SET PRIORITY, SAY
        // Every other utterance must cut off the previous one; the reset note is the one that must
        // not.
        if (log[i] == "SAY Keyboard reset to defaults") cancelled_before_note = after_cancel;
        else EXPECT_TRUE(after_cancel) << log[i];
    }
    const std::vector<std::string> expected = {
        "Vorla Recomp. PLAY, button",
        "Input, button, Keyboard and controller",
        "Settings, button, Video, audio, saves",
        "Settings. Back, button",
        "Mute, switch, off",
        "on",
        "Back, button",
        "Vorla Recomp. PLAY, button",
        "Input, button, Keyboard and controller",
        "Input, Keyboard. Back, button",
        "Reset keyboard, button",
        "Keyboard reset to defaults",
    };
    EXPECT_EQ(said, expected);
    EXPECT_FALSE(cancelled_before_note) << "a note follows the focus text instead of cutting it off";
    ASSERT_FALSE(log.empty());
    // The first thing the library sends after connecting is its client name.
    EXPECT_EQ(log[0].rfind("SET SELF CLIENT_NAME", 0), 0u) << log[0];
    ASSERT_FALSE(said.empty());
    // The last text the server received matches what the game reports as last spoken.
    EXPECT_EQ(said.back(), vl_test_spoken());
}

TEST(Speechd, AFailedConnectionLeavesTheRunGoingAndSaysSo) {
    vt::TempDir dir;
    vt::ScopedEnv address("SPEECHD_ADDRESS", ("unix_socket:" + dir.file("nobody.sock")).c_str());
    vl_set_narration(VL_NARRATION_ON);
    std::string error_in_run;
    std::vector<std::function<void()>> steps = a_few_moves();
    // An extra last step reads the error during the run, showing it is already set before the run
    // ends.
    steps.push_back([&] { error_in_run = vl_last_error(); });
    testing::internal::CaptureStderr();
    const vt::StepRun run = vt::run_steps(dir.file("vorla.ini"), steps);
    const std::string err = testing::internal::GetCapturedStderr();
    vl_set_narration(VL_NARRATION_OFF);
    EXPECT_TRUE(run.timed_out) << "every step ran and the run went on";
    // The run executes all seven steps: the six moves plus the extra one.
    EXPECT_EQ(run.steps_run, static_cast<int>(steps.size()));
    const std::string prefix = VL_ERROR_NARRATION_UNAVAILABLE;
    // The failure is printed to stderr as a single line that starts with the narration-unavailable
    // prefix.
    EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_EQ(std::string(vl_last_error()) + "\n", err) << "the host reads the same line after the run";
    EXPECT_EQ(error_in_run + "\n", err) << "and during it, after settings writes that succeeded";
    // Even without a connection, the last text the game would have spoken is still recorded.
    EXPECT_STREQ(vl_test_spoken(), "Keyboard reset to defaults") << "texts are still built for automation";
}

} // namespace

#endif
