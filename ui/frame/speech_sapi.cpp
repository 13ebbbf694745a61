// Speech on Windows: SAPI 5's voice, asynchronous, so the loop never waits for it. COM is
// initialised on the loop's thread for the run and released at its end.
#include "speech.h"

#if defined(_WIN32)

#include <windows.h>
// MinGW defines SAPI's class and interface ids only with this first.
#include <initguid.h>
#include <sapi.h>

#include <cstdio>

namespace {

ISpVoice *voice;
bool com_started;  // this run's CoInitializeEx succeeded and needs its CoUninitialize
int loads;

bool open_sapi(char *reason, size_t size) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A host that started COM otherwise on this thread keeps it; SAPI works in either.
    com_started = SUCCEEDED(com);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) {
        std::snprintf(reason, size, "CoInitializeEx failed: 0x%08lX", static_cast<unsigned long>(com));
        return false;
    }
    const HRESULT made = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                          reinterpret_cast<void **>(&voice));
    if (SUCCEEDED(made) && voice) {
        ++loads;
        return true;
    }
    voice = nullptr;
    std::snprintf(reason, size, "CoCreateInstance(CLSID_SpVoice) failed: 0x%08lX", static_cast<unsigned long>(made));
    if (com_started) CoUninitialize();
    com_started = false;
    return false;
}

bool speak_sapi(const char *text, bool interrupt, char *reason, size_t size) {
    if (!voice) return false;
    wchar_t wide[512];  // an utterance is at most 255 bytes of UTF-8
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 512) == 0) wide[0] = L'\0';
    const DWORD flags = SPF_ASYNC | (interrupt ? SPF_PURGEBEFORESPEAK : 0);
    const HRESULT said = voice->Speak(wide, flags, nullptr);
    if (SUCCEEDED(said)) return true;
    std::snprintf(reason, size, "ISpVoice::Speak failed: 0x%08lX", static_cast<unsigned long>(said));
    return false;
}

void close_sapi() {
    if (voice) voice->Release();
    voice = nullptr;
    if (com_started) CoUninitialize();
    com_started = false;
}

constexpr vl_speech_backend kSapi = {"SAPI", open_sapi, speak_sapi, close_sapi};

} // namespace

const vl_speech_backend &platform_speech() { return kSapi; }

bool screen_reader_running() {
    BOOL on = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENREADER, 0, &on, 0) && on;
}

int speech_backend_loads() { return loads; }

#endif
