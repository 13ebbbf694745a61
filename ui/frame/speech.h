// The speech backends narration hands its texts to, one small file each: speech-dispatcher
// (speech_speechd.cpp, Linux), SAPI 5 (speech_sapi.cpp, Windows) and none. Another (a
// screen reader's own interface) is one more table of these four functions.
#pragma once

#include <cstddef>

struct vl_speech_backend {
    const char *name;
    // Starts speech for a run on the loop's thread; false, with the reason in `reason`,
    // when it cannot.
    bool (*open)(char *reason, size_t size);
    // Hands one utterance over without waiting for it to be heard. `interrupt` stops what
    // is still being said first; without it the text follows. False, with the reason,
    // when the backend failed: it is not called again in the run.
    bool (*speak)(const char *text, bool interrupt, char *reason, size_t size);
    void (*close)();  // at the end of a run whose open succeeded
};

// This platform's backend: SAPI on Windows, speech-dispatcher on Linux, none elsewhere.
const vl_speech_backend &platform_speech();
// Whether the system says a screen reader is running (automatic narration); false where
// the platform has no such signal.
bool screen_reader_running();
// How many times a backend was loaded since the library was (the off-by-default check).
int speech_backend_loads();
