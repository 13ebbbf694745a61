// Speech on Linux: speech-dispatcher through its client library, libspeechd.so.2, loaded
// when a run first needs it, so that the library does not depend on it (the Debian
// package only suggests it). The connection is the library's single-threaded one: it
// starts no thread, and each call is one exchange on a local socket.
#include "speech.h"

#if defined(__linux__)

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <speech-dispatcher/libspeechd.h>

namespace {

constexpr const char *kLibrary = "libspeechd.so.2";
constexpr const char *kClientName = "vorla_ui";

struct Speechd {
    void *library;
    decltype(&spd_open2) open;
    decltype(&spd_say) say;
    decltype(&spd_cancel) cancel;
    decltype(&spd_close) close;
};
Speechd speechd;
SPDConnection *connection;
int loads;

template <typename F>
bool find(F &function, const char *name) {
    function = reinterpret_cast<F>(dlsym(speechd.library, name));
    return function != nullptr;
}

bool load_library(char *reason, size_t size) {
    if (speechd.library) return true;
    speechd.library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!speechd.library) {
        std::snprintf(reason, size, "%s", dlerror());
        return false;
    }
    ++loads;
    if (find(speechd.open, "spd_open2") && find(speechd.say, "spd_say") && find(speechd.cancel, "spd_cancel") &&
        find(speechd.close, "spd_close"))
        return true;
    std::snprintf(reason, size, "%s lacks spd_open2, spd_say, spd_cancel or spd_close", kLibrary);
    dlclose(speechd.library);
    speechd = Speechd{};
    return false;
}

bool open_speechd(char *reason, size_t size) {
    if (!load_library(reason, size)) return false;
    // The address comes from SPEECHD_ADDRESS, else speech-dispatcher's own socket, which
    // the library may start the service for. Its reason is ours to free.
    char *error = nullptr;
    connection = speechd.open(kClientName, "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (!connection)
        std::snprintf(reason, size, "no connection to speech-dispatcher: %s", error ? error : "spd_open2 failed");
    std::free(error);
    return connection != nullptr;
}

bool speak_speechd(const char *text, bool interrupt, char *reason, size_t size) {
    if (!connection) return false;
    if (interrupt) speechd.cancel(connection);
    if (speechd.say(connection, SPD_TEXT, text) >= 0) return true;
    std::snprintf(reason, size, "%s", "speech-dispatcher refused a text (spd_say failed)");
    return false;
}

// The library stays loaded for later runs, as a loaded library usually does.
void close_speechd() {
    if (connection) speechd.close(connection);
    connection = nullptr;
}

constexpr vl_speech_backend kSpeechd = {"speech-dispatcher", open_speechd, speak_speechd, close_speechd};

} // namespace

const vl_speech_backend &platform_speech() { return kSpeechd; }
bool screen_reader_running() { return false; }  // Linux gives no such signal
int speech_backend_loads() { return loads; }

#endif
