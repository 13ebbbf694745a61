// The platforms without a speech backend: narration still builds its texts (for
// vl_test_spoken), and opening speech fails with the reason.
#include <cstdio>

#include "speech.h"

#if !defined(_WIN32) && !defined(__linux__)

namespace {

bool open_none(char *reason, size_t size) {
    std::snprintf(reason, size, "%s", "this platform has no speech backend");
    return false;
}
bool speak_none(const char *, bool, char *, size_t) { return false; }
void close_none() {}

constexpr vl_speech_backend kNoSpeech = {"none", open_none, speak_none, close_none};

} // namespace

const vl_speech_backend &platform_speech() { return kNoSpeech; }
bool screen_reader_running() { return false; }
int speech_backend_loads() { return 0; }

#endif
