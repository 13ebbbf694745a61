// Narration through real runs: what a player hears on every page and overlay, read back
// through vl_test_spoken, and that it is off by default. The speech backend is this
// platform's own (on Linux pointed at a socket nobody serves, so the run is silent; on
// Windows SAPI, which may speak or fail): the texts are the same either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../ui/frame/speech.h"
#include "../ui/frame/state.h"
#include "input_steps.h"
#include "test_support.h"

#ifdef __linux__
#include <dlfcn.h>
#endif

namespace {

void push_pad(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = static_cast<uint8_t>(button);
    event.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
}

void focus_and_press(const char *id) {
    vl_test_set_focus(id);
    vt::push_key(SDLK_RETURN);
}

// One thing the player does, and what is heard after it. A null action only listens.
struct Step {
    std::function<void()> act;
    const char *heard;
};

struct Scene {
    const char *name;
    int32_t start_page;
    std::vector<Step> steps;
};

vl_status g_status;         // what the host reports; steps change it
vl_online_status g_online;

void host_reports(int32_t state, int32_t percent) {
    g_status = vt::ready_status();
    g_status.state = state;
    g_status.percent = percent;
}

void slot(int32_t i, int32_t state, const char *name) {
    g_online.slot_state[i] = state;
    std::snprintf(g_online.slot_name[i], sizeof g_online.slot_name[i], "%s", name);
}

// The texts heard after each step, one step every `gap` polls of a real run.
std::vector<std::string> play(const Scene &scene) {
    vt::TempDir dir;
    host_reports(VL_BUILD_READY, 100);
    g_online = vl_online_status{};
    g_online.local_slot = 0;
    vl_set_start_page(static_cast<uint32_t>(scene.start_page));
    vl_set_narration(VL_NARRATION_ON);
    std::vector<std::string> heard;
    constexpr int kGap = 4;
    vt::Host host;
    host.status = [&](vl_status &s, int call) {
        if (call >= 1 && (call - 1) % kGap == 0) {
            const size_t k = static_cast<size_t>((call - 1) / kGap);
            if (k > 0 && k <= scene.steps.size()) heard.push_back(vl_test_spoken());
            if (k < scene.steps.size()) {
                if (scene.steps[k].act) scene.steps[k].act();
            } else {
                vt::push_quit();
            }
        }
        s = g_status;
    };
    host.online = [&](vl_online_status &o, int) { o = g_online; };
    vt::run_host(dir.file("vorla.ini"), host);
    vl_set_narration(VL_NARRATION_OFF);
    vl_set_start_page(VL_PAGE_MAIN);
    return heard;
}

class Narration : public testing::Test {
protected:
#ifdef __linux__
    // speech-dispatcher is not asked here (speechd_test serves it a socket of its own).
    vt::ScopedEnv no_server_{"SPEECHD_ADDRESS", "unix_socket:/nonexistent/vorla-narration.sock"};
#endif
};

const Scene kScenes[] = {
    {"main page by keyboard", VL_PAGE_MAIN, {
        {nullptr, "Vorla Recomp. PLAY, button"},
        {[] { vt::push_key(SDLK_DOWN); }, "Input, button, Keyboard and controller"},
        {[] { vt::push_key(SDLK_RIGHT); }, "Online, button, Cable link multiplayer"},
        {[] { vt::push_key(SDLK_TAB); }, "Quit, button"},
        {[] { focus_and_press("settings"); }, "Settings. Back, button"},
    }},
    {"main page news and a disabled widget", VL_PAGE_MAIN, {
        {nullptr, "Vorla Recomp. PLAY, button"},
        {[] { host_reports(VL_BUILD_PREPARING, 5); }, "PLAY, button, unavailable. Preparing, Preparing the fast mode..., 5 percent"},
        {[] { g_status.percent = 23; }, "20 percent"},
        {[] { g_status.percent = 29; }, "20 percent"},  // nothing new: still the last text
        {[] { g_status.state = VL_BUILD_BUILDING; std::snprintf(g_status.message, 96, "%s", "Linking"); },
         "PLAY, button. You can play now, Linking, 29 percent"},
        {[] { g_status.rom_ok = 0; g_status.rom_path[0] = '\0'; vt::push_mouse_move(650, 460); },
         "Online, button, Cable link multiplayer, unavailable"},
    }},
    {"settings page: switch, slider, choice, note-less dialog", VL_PAGE_SETTINGS, {
        {nullptr, "Settings. Back, button"},
        {[] { vt::push_key(SDLK_TAB); }, "1 time"},
        {[] { vt::push_key(SDLK_TAB); vt::push_key(SDLK_TAB); }, "3 times, selected"},
        {[] { vl_test_set_focus("mute"); }, "Mute, switch, off"},
        {[] { vt::push_key(SDLK_RETURN); }, "on"},
        {[] { vl_test_set_focus("volume"); }, "Volume, slider, 100"},
        {[] { vt::push_key(SDLK_LEFT); }, "95"},
        {[] { focus_and_press("save_import"); }, "Overwrite current save? A backup is kept. No, button"},
        {[] { vt::push_key(SDLK_LEFT); }, "Yes, button"},
        {[] { vt::push_key(SDLK_ESCAPE); }, "Settings. Back, button"},
    }},
    {"keyboard page: a capture and a note", VL_PAGE_KEYBOARD, {
        {nullptr, "Input, Keyboard. Back, button"},
        {[] { vl_test_set_focus("btn_a"); }, "A, key binding, X"},
        {[] { vt::push_key(SDLK_RETURN); }, "Press a key for A..."},
        {[] { vt::push_key(SDLK_p); }, "A = P"},
        {[] { vt::push_key(SDLK_RETURN); vt::push_key(SDLK_ESCAPE); }, "Cancelled"},
        {[] { focus_and_press("reset"); }, "Keyboard reset to defaults"},
        {[] { focus_and_press("tab_controller"); }, "Input, Controller. Controller, selected"},
    }},
    {"controller page by pad", VL_PAGE_CONTROLLER, {
        {[] { vl_test_fake_pad(1, 0, 0); }, "Input, Controller. Back, button"},
        {[] { push_pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT); }, "L, button binding, LB"},
        {[] { push_pad(SDL_CONTROLLER_BUTTON_A); }, "Press a button for L..."},
        {[] { push_pad(SDL_CONTROLLER_BUTTON_Y); }, "L = Y"},
        {[] { vl_test_set_focus("stick"); }, "Left stick as D-pad, switch, on"},
        {[] { push_pad(SDL_CONTROLLER_BUTTON_B); }, "Vorla Recomp. PLAY, button"},
    }},
    {"online page: fields, keypad and lobby news", VL_PAGE_ONLINE, {
        {nullptr, "Online. Back, button"},
        {[] { focus_and_press("online_name"); }, "Name, text field, Player"},
        {[] { vt::push_key(SDLK_BACKSPACE); vt::push_key(SDLK_BACKSPACE); }, "Play"},
        {[] { vt::push_key(SDLK_RETURN); }, "Play"},  // typing ends; nothing new is said
        {[] { vl_test_set_focus("online_addr"); push_pad(SDL_CONTROLLER_BUTTON_A); }, "Address keypad. 5, button"},
        {[] { push_pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN); }, "8, button"},
        {[] { push_pad(SDL_CONTROLLER_BUTTON_A); }, "8, button"},  // the key types; the field is said at the end
        {[] { vl_test_set_focus("kp_dot"); }, "., button"},
        {[] { vl_test_set_focus("kp_ok"); push_pad(SDL_CONTROLLER_BUTTON_A); },
         "Online. Your address, text field, 127.0.0.18"},
        {[] { g_online.lobby_state = VL_LOBBY_WAITING; slot(0, VL_SLOT_CONNECTED, "Me"); slot(1, VL_SLOT_JOINING, "Anna"); },
         "127.0.0.18, unavailable. P1, Me, Connected. P2, Anna, Joining"},
        {[] { slot(1, VL_SLOT_READY, "Anna"); }, "P2, Anna, Ready"},
        {[] { slot(1, VL_SLOT_EMPTY, ""); }, "P2, Empty"},
        {[] { vl_test_set_focus("online_port"); }, "Port, text field, 47900, unavailable"},
    }},
};

TEST_F(Narration, EveryPageAndOverlaySpeaksWhatItShows) {
    for (const Scene &scene : kScenes) {
        const std::vector<std::string> heard = play(scene);
        ASSERT_EQ(heard.size(), scene.steps.size()) << scene.name;
        for (size_t k = 0; k < heard.size(); ++k)
            EXPECT_EQ(heard[k], scene.steps[k].heard) << scene.name << ", step " << k;
    }
}

// Off by default: a run of moves, changes and notes loads no speech and builds no text.
TEST(NarrationOff, IsTheDefaultAndCostsNothing) {
    vt::TempDir dir;
    const uint32_t built = vl.narration.texts_built;
    const int loads = speech_backend_loads();
    const vt::StepRun run = vt::run_steps(dir.file("vorla.ini"), {
        [] { vt::push_key(SDLK_DOWN); },
        [] { focus_and_press("settings"); },
        [] { focus_and_press("mute"); },
        [] { focus_and_press("back"); },
    });
    EXPECT_TRUE(run.timed_out);
    EXPECT_STREQ(vl_test_spoken(), "");
    EXPECT_EQ(vl.narration.texts_built, built);
    EXPECT_EQ(speech_backend_loads(), loads);
#ifdef __linux__
    // Unless an earlier test of this process loaded it (ctest runs each test alone).
    if (loads == 0) {
        EXPECT_EQ(dlopen("libspeechd.so.2", RTLD_NOW | RTLD_NOLOAD), nullptr) << "the client library was loaded";
    }
#endif
}

// Automatic narration follows the system's screen reader; where there is no such signal
// (Linux) it stays off.
TEST(NarrationAuto, FollowsTheSystemsScreenReader) {
    vt::TempDir dir;
    vl_set_narration(VL_NARRATION_AUTO);
    const vt::StepRun run = vt::run_steps(dir.file("vorla.ini"), {[] { vt::push_key(SDLK_DOWN); }});
    vl_set_narration(VL_NARRATION_OFF);
    EXPECT_TRUE(run.timed_out);
    if (screen_reader_running()) {
        EXPECT_STRNE(vl_test_spoken(), "");
    } else {
        EXPECT_STREQ(vl_test_spoken(), "");
    }
}

} // namespace

#ifdef _WIN32
namespace {
// SAPI under any Windows (Wine's answers E_NOTIMPL to Speak): the run never waits for
// speech and goes on; either it spoke, or vl_last_error says what SAPI answered.
TEST(NarrationSapi, SpeaksOrSaysWhyAndTheRunGoesOn) {
    vt::TempDir dir;
    vl_set_narration(VL_NARRATION_ON);
    testing::internal::CaptureStderr();
    const vt::StepRun run = vt::run_steps(dir.file("vorla.ini"), {
        [] { vt::push_key(SDLK_DOWN); },
        [] { vt::push_key(SDLK_RIGHT); },
    });
    const std::string err = testing::internal::GetCapturedStderr();
    vl_set_narration(VL_NARRATION_OFF);
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(run.steps_run, 2);
    EXPECT_STREQ(vl_test_spoken(), "Online, button, Cable link multiplayer");
    const std::string error = vl_last_error();
    std::printf("SAPI answered: %s\n", error.empty() ? "nothing wrong (it spoke)" : error.c_str());
    if (!error.empty()) {
        EXPECT_EQ(error.rfind(VL_ERROR_NARRATION_UNAVAILABLE, 0), 0u) << error;
        EXPECT_EQ(error + "\n", err);
    }
}
} // namespace
#endif
