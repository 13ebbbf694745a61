// The event dispatcher as a user meets it: real SDL events pushed into a running
// launcher, results read through the inspection exports and the settings file. The
// pointer rules that need overlapping widgets use a hand-made list outside a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dispatch.h"
#include "frame.h"
#include "input_steps.h"
#include "state.h"

namespace {

using Steps = std::vector<std::function<void()>>;

class Dispatch : public ::testing::Test {
protected:
    void TearDown() override { vl_set_start_page(0); }
    std::string ini() const { return dir_.file("vorla.ini"); }
    // forget_save deletes the file first, so a later saved() of true means the launcher wrote it
    // again.
    bool saved() const { return vt::file_exists(ini()); }
    void forget_save() const { std::remove(ini().c_str()); }
    // The status defaults to vt::ready_status(); the tests here never pass another.
    vt::StepRun run_on(uint32_t page, const Steps &steps, const vl_status &status = vt::ready_status()) {
        vl_set_start_page(page);
        return vt::run_steps(ini(), steps, status);
    }

private:
    vt::TempDir dir_;
};

// Start-page numbers for vl_set_start_page, the same ones the controller tests use for these
// pages.
constexpr uint32_t kMain = 0, kKeyboard = 1, kController = 2, kOnline = 3, kSettings = 4;

// Centre of a widget of the current list, in window coordinates (the default window
// shows the 960x600 frame unscaled).
void centre_of(const char *id, int32_t *x, int32_t *y) {
    // vl_test_widget fills in the position and size of the widget with this id in the current list
    // and returns 1 when it is found.
    int32_t wx = 0, wy = 0, ww = 0, wh = 0;
    // An ASSERT here returns from centre_of only; the step goes on and the failure is recorded.
    ASSERT_EQ(vl_test_widget(id, &wx, &wy, &ww, &wh), 1) << id;
    *x = wx + ww / 2;
    *y = wy + wh / 2;
}

// Clicks the centre by integer halves: the volume slider at x 597, width 315, is clicked at 597 +
// 157 = 754.
void click_on(const char *id) {
    int32_t x = 0, y = 0;
    centre_of(id, &x, &y);
    vt::push_click(x, y);
}

TEST_F(Dispatch, HeldDownMovesOnceWhileHeldLeftAndRightKeepSteppingTheVolume) {
    // Down held for four events moves once; Left and Right step the volume by 5 on each event, so
    // three Lefts take 100 to 85.
    const vt::StepRun run = run_on(kSettings, {
        [] { vt::push_held_key(SDLK_DOWN, 4); },  // from "back": one move to "size1"
        [] {
            EXPECT_STREQ(vl_test_focus(), "size1");
            vl_test_set_focus("volume");
            vt::push_held_key(SDLK_LEFT, 3);  // 100 -> 85
        },
        [&] {
            // The volume is read back from the settings file, so each step also checks that the
            // change was saved.
            EXPECT_EQ(vt::ini_value(ini(), "volume"), "85");
            vt::push_held_key(SDLK_RIGHT, 2);  // 85 -> 95
        },
        [&] {
            EXPECT_EQ(vt::ini_value(ini(), "volume"), "95");
            EXPECT_STREQ(vl_test_focus(), "volume");
            vt::push_key(SDLK_UP, 0, true);  // a repeated Up does nothing
        },
        [] { EXPECT_STREQ(vl_test_focus(), "volume"); },
    });
    EXPECT_TRUE(run.timed_out);
    // After the run the file still holds 95.
    EXPECT_EQ(vt::ini_value(ini(), "volume"), "95");
}

TEST_F(Dispatch, EscapeEndsEditingThenGoesBackThenQuits) {
    // Clicking the name field starts editing field 0; each Escape then undoes one level: editing,
    // page, run.
    const vt::StepRun run = run_on(kOnline, {
        [] { click_on("online_name"); },
        [] {
            EXPECT_EQ(vl_test_editing(), 0);
            vt::push_key(SDLK_ESCAPE);
        },
        [] {
            EXPECT_EQ(vl_test_editing(), -1);
            EXPECT_STREQ(vl_test_page(), "online");
            vt::push_key(SDLK_ESCAPE);
        },
        [] {
            EXPECT_STREQ(vl_test_page(), "main");
            vt::push_key(SDLK_ESCAPE);
        },
        [] { ADD_FAILURE() << "Escape on the main page did not end the run"; },
    });
    // The third Escape ends the run on its own with exit code 0, so the run does not time out.
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.steps_run, 4);
    EXPECT_EQ(run.exit_code, 0);
}

TEST_F(Dispatch, EscapeClosesTheConfirmationDialogBeforeLeavingThePage) {
    const vt::StepRun run = run_on(kSettings, {
        [] { click_on("save_import"); },
        [] {
            EXPECT_EQ(vl_test_confirm(), 1);
            vt::push_key(SDLK_ESCAPE);
        },
        [] {
            EXPECT_EQ(vl_test_confirm(), 0);
            EXPECT_STREQ(vl_test_page(), "settings");
            EXPECT_STREQ(vl_test_focus(), "back");
            vt::push_key(SDLK_ESCAPE);
        },
        [] { EXPECT_STREQ(vl_test_page(), "main"); },
    });
    EXPECT_TRUE(run.timed_out);
}

TEST_F(Dispatch, TabCyclesAndReturnSpaceAndKeypadEnterActivate) {
    // On the main page Tab goes from play to settings, and Tab and Shift+Tab wrap at both ends;
    // either Shift key counts.
    Steps steps = {
        [] { vt::push_key(SDLK_TAB); },
        [] {
            EXPECT_STREQ(vl_test_focus(), "settings");
            vt::push_key(SDLK_TAB, KMOD_LSHIFT);
            vt::push_key(SDLK_TAB, KMOD_RSHIFT);
        },
        [] {
            EXPECT_STREQ(vl_test_focus(), "quit");  // back past "play", wrapping to the end
            vt::push_key(SDLK_TAB);
        },
        [] {
            EXPECT_STREQ(vl_test_focus(), "play");
            vl_test_set_focus("settings");
            vt::push_key(SDLK_RETURN, 0, true);  // a repeated Return is not a press
        },
        [] { EXPECT_STREQ(vl_test_page(), "main"); },
    };
    // Return, Space and keypad Enter each activate "settings", and Escape brings back the main
    // page after each.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE, SDLK_KP_ENTER}) {
        steps.push_back([key] {
            vl_test_set_focus("settings");
            vt::push_key(key);
        });
        steps.push_back([key] {
            EXPECT_STREQ(vl_test_page(), "settings") << SDL_GetKeyName(key);
            vt::push_key(SDLK_ESCAPE);
        });
        steps.push_back([key] { EXPECT_STREQ(vl_test_page(), "main") << SDL_GetKeyName(key); });
    }
    EXPECT_TRUE(run_on(kMain, steps).timed_out);
}

TEST_F(Dispatch, KeyCaptureRejectsUnusableAndReservedKeysUntilABindingOrEscape) {
    struct Rejected {
        SDL_Keycode key;
        const char *note;
    };
    // Each rejected key leaves the capture of slot 1 running and shows the reason in the note.
    const Rejected rejected[] = {
        {SDLK_EQUALS, "That key cannot be used - press another"},
        {SDLK_SEMICOLON, "That key cannot be used - press another"},
        {SDLK_LEFTBRACKET, "That key cannot be used - press another"},
        {SDLK_HASH, "That key cannot be used - press another"},
        {static_cast<SDL_Keycode>(0x40000fff), "That key cannot be used - press another"},  // no name
        // "ö" (C3 B6): vorla.ini holds printable ASCII only, so the file could not keep it.
        {static_cast<SDL_Keycode>(0xF6), "That key cannot be used - press another"},
        {SDLK_F11, "F11 is reserved - press another key"},
        {SDLK_F1, "F1 is reserved - press another key"},
    };
    // btn_b is slot 1's binding, so clicking it starts a key capture with vl_test_capture() at 1.
    Steps steps = {[] { click_on("btn_b"); }};
    for (const Rejected &r : rejected) {
        steps.push_back([r] {
            EXPECT_EQ(vl_test_capture(), 1);
            vt::push_key(r.key);
        });
        steps.push_back([r] {
            EXPECT_STREQ(vl_test_note(), r.note) << "key 0x" << std::hex << r.key;
            EXPECT_EQ(vl_test_capture(), 1) << "key 0x" << std::hex << r.key;
        });
    }
    steps.push_back([] { vt::push_key(SDLK_ESCAPE); });
    steps.push_back([] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_note(), "Cancelled");
        EXPECT_STREQ(vl_test_page(), "keyboard");  // Escape cancelled; it did not go back
        click_on("btn_b");
    });
    // Q binds; the note and the file both show it by its name.
    steps.push_back([] { vt::push_key(SDLK_q); });
    steps.push_back([&] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_note(), "B = Q");
        EXPECT_EQ(vt::ini_value(ini(), "b"), "Q");
    });
    EXPECT_TRUE(run_on(kKeyboard, steps).timed_out);
    // The file keeps the binding after the run has ended.
    EXPECT_EQ(vt::ini_value(ini(), "b"), "Q");
}

// F11 acts as the full-screen switch does, on every page and while typing; a key capture
// refuses it (KeyCaptureRejects... above) and full screen stays as it was.
TEST_F(Dispatch, F11SwitchesFullScreenAnyTimeExceptInAKeyCapture) {
    struct Row {
        const char *name;
        uint32_t page;
        const char *prepare;  // widget activated first, or null
        // Whether the first F11 is expected to switch full screen on this row.
        bool toggles;
    } rows[] = {
        {"main page", kMain, nullptr, true},
        {"settings page", kSettings, nullptr, true},
        {"typing the name", kOnline, "online_name", true},
        {"capturing a key", kKeyboard, "btn_a", false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // The file is removed before each row, so its fullscreen value comes from this row's run.
        forget_save();
        int32_t before = -1, after_one = -1, after_two = -1;
        std::string saved_one;
        const vt::StepRun run = run_on(r.page, {
            [&] {
                if (r.prepare) click_on(r.prepare);
            },
            [&] {
                // The third output of vl_test_video is the full-screen state, 0 when the run
                // starts.
                vl_test_video(nullptr, nullptr, &before);
                vt::push_key(SDLK_F11);
            },
            [&] {
                vl_test_video(nullptr, nullptr, &after_one);
                saved_one = vt::ini_value(ini(), "fullscreen");
                vt::push_key(SDLK_F11);
            },
            [&] { vl_test_video(nullptr, nullptr, &after_two); },
        });
        EXPECT_TRUE(run.timed_out);
        EXPECT_EQ(before, 0);
        EXPECT_EQ(after_one, r.toggles ? 1 : 0);
        // The second F11 switches back what the first switched; in a key capture both are refused,
        // so the state stays 0 throughout.
        EXPECT_EQ(after_two, 0);
        if (r.toggles) {
            EXPECT_EQ(saved_one, "1");
            // Each switch is saved: 1 after the first, 0 at the end.
            EXPECT_EQ(vt::ini_value(ini(), "fullscreen"), "0");
        }
    }
}

TEST_F(Dispatch, LeftPressCancelsACaptureAndEndsEditing) {
    EXPECT_TRUE(run_on(kKeyboard, {
        [] { click_on("btn_a"); },
        [] {
            EXPECT_EQ(vl_test_capture(), 0);
            // A left press on empty floor ends a key capture as a cancel, with no widget under it.
            vt::push_click(480, 590);  // empty floor of the page
        },
        [] {
            EXPECT_EQ(vl_test_capture(), -1);
            EXPECT_STREQ(vl_test_note(), "Cancelled");
            EXPECT_STREQ(vl_test_page(), "keyboard");
        },
    }).timed_out);

    EXPECT_TRUE(run_on(kOnline, {
        [] { click_on("online_port"); },
        [] {
            // Clicking the port field starts editing field 2.
            EXPECT_EQ(vl_test_editing(), 2);
            vt::push_text("1");
            vt::push_click(700, 100);  // nothing there
        },
        [&] {
            // The press ends the editing; 479001 is beyond 65535, and the saved port stays 47900.
            EXPECT_EQ(vl_test_editing(), -1);
            EXPECT_STREQ(vl_test_note(), "");  // no capture, so nothing was cancelled
            EXPECT_EQ(vt::ini_value(ini(), "port"), "47900");  // 479001 is no port
        },
    }).timed_out);
}

TEST_F(Dispatch, CaptureOnTheControllerPageIgnoresKeysButEscape) {
    EXPECT_TRUE(run_on(kController, {
        [] {
            // A controller is counted as present, so btn_a starts a controller capture that waits
            // for a button.
            vl_test_fake_pad(1, 0, 0);
            click_on("btn_a");
        },
        [] {
            EXPECT_EQ(vl_test_capture(), 0);
            // On the keyboard page q would bind and = would be refused with a note; here both are
            // ignored with no note.
            vt::push_key(SDLK_q);
            vt::push_key(SDLK_EQUALS);
        },
        [] {
            EXPECT_EQ(vl_test_capture(), 0);
            EXPECT_STREQ(vl_test_note(), "");
            vt::push_key(SDLK_ESCAPE);
        },
        [] {
            EXPECT_EQ(vl_test_capture(), -1);
            EXPECT_STREQ(vl_test_note(), "Cancelled");
            EXPECT_STREQ(vl_test_page(), "controller");
        },
    }).timed_out);
}

TEST_F(Dispatch, TypingPastingAndBackspaceEditTheFieldBeingTypedInto) {
    EXPECT_TRUE(run_on(kOnline, {
        [] {
            vt::push_text("Q");  // not editing: dropped
            // Text before any editing is dropped; clicking the name field then starts editing it.
            click_on("online_name");
        },
        [] {
            EXPECT_STREQ(vl_test_field(0), "Player");
            vt::push_text("X");
            SDL_SetClipboardText("Yz");
            // Ctrl+V pastes the clipboard at the end: Player + X + Yz.
            vt::push_key(SDLK_v, KMOD_LCTRL);
            vt::push_key(SDLK_v);  // without Ctrl the letter comes as text input, not here
        },
        [] {
            EXPECT_STREQ(vl_test_field(0), "PlayerXYz");
            // Three Backspaces take off the three characters typed and pasted.
            vt::push_held_key(SDLK_BACKSPACE, 3);
        },
        [] {
            EXPECT_STREQ(vl_test_field(0), "Player");
            // Seven Backspaces on six characters leave the field empty, and the seventh has
            // nothing left to delete.
            vt::push_held_key(SDLK_BACKSPACE, 7);  // one more than there is
            vt::push_text("a\xC3\xA9");
        },
        [] {
            EXPECT_STREQ(vl_test_field(0), "a\xC3\xA9");
            vt::push_key(SDLK_BACKSPACE);  // the two bytes of the é go together
        },
        [] {
            EXPECT_STREQ(vl_test_field(0), "a");
            EXPECT_EQ(vl_test_editing(), 0);
            // Down ends the editing and moves the focus on to online_addr.
            vt::push_key(SDLK_DOWN);
        },
        [] {
            EXPECT_EQ(vl_test_editing(), -1);
            EXPECT_STREQ(vl_test_focus(), "online_addr");
            click_on("online_port");
        },
        [] { vt::push_key(SDLK_TAB); },
        [] {
            // Tab from the port field ends editing and goes on to online_p2; Shift+Tab below goes
            // back to online_addr instead.
            EXPECT_EQ(vl_test_editing(), -1);
            EXPECT_STREQ(vl_test_focus(), "online_p2");
            click_on("online_port");
        },
        [] { vt::push_key(SDLK_TAB, KMOD_LSHIFT); },
        [] {
            EXPECT_EQ(vl_test_editing(), -1);
            EXPECT_STREQ(vl_test_focus(), "online_addr");
        },
    }).timed_out);
}

TEST_F(Dispatch, DraggingTheVolumeClampsAtBothEndsAndSavesOnlyChanges) {
    // volume slider: x 597, width 315, y 142..163
    EXPECT_TRUE(run_on(kSettings, {
        [] { vt::push_mouse_button(754, 150, true); },  // (100 x 157 + 157) / 315 = 50
        [&] {
            // The value is (maximum x (pointer x - slider x) + width / 2) / width in integers,
            // which rounds to the nearest; 754 - 597 = 157 gives 50.
            EXPECT_STREQ(vl_test_focus(), "volume");
            EXPECT_EQ(vt::ini_value(ini(), "volume"), "50");
            // Motion during the drag keeps setting the value even off the slider, clamped to 0 on
            // the left and 100 on the right.
            vt::push_mouse_move(10, 400);  // far left, off the slider
        },
        [&] {
            EXPECT_EQ(vt::ini_value(ini(), "volume"), "0");
            vt::push_mouse_move(950, 20);  // far right
        },
        [&] {
            EXPECT_EQ(vt::ini_value(ini(), "volume"), "100");
            forget_save();
            // The file was removed; a move that leaves 100 as it was does not save it again.
            vt::push_mouse_move(955, 150);  // still 100
        },
        [&] {
            EXPECT_FALSE(saved());
            vt::push_mouse_move(700, 150);  // (100 x 103 + 157) / 315 = 33
        },
        [&] {
            EXPECT_EQ(vt::ini_value(ini(), "volume"), "33");
            // Releasing the left button ends the drag, so the later move changes nothing and saves
            // nothing.
            vt::push_mouse_button(700, 150, false);
        },
        [&] {
            forget_save();
            vt::push_mouse_move(800, 150);  // the drag has ended
        },
        [&] {
            EXPECT_FALSE(saved());
            EXPECT_EQ(vl.settings.volume, 33);
        },
    }).timed_out);
}

TEST_F(Dispatch, EventsOfAnotherWindowAreIgnoredAndWindowZeroIsOurs) {
    // One more than the launcher's window id, so it is never the launcher's own.
    auto foreign = [] { return vl_test_window_id() + 1; };
    EXPECT_TRUE(run_on(kSettings, {
        [&] {
            // Escape, a click on "done" and a hover over it, all marked with the other window:
            // none may leave the page, move the focus or set a hover.
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.windowID = foreign();
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
            e = SDL_Event{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = foreign();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 880;  // "done"
            e.button.y = 570;
            SDL_PushEvent(&e);
            e = SDL_Event{};
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = foreign();
            e.motion.x = 880;
            e.motion.y = 570;
            SDL_PushEvent(&e);
        },
        [&] {
            EXPECT_STREQ(vl_test_page(), "settings");
            EXPECT_STREQ(vl_test_focus(), "back");
            EXPECT_EQ(vl.hover, -1);
            vl_test_set_focus("volume");
            // A press on the volume slider from the other window neither starts a drag nor sets
            // the value, which stays 100.
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.windowID = foreign();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 600;
            e.button.y = 150;
            SDL_PushEvent(&e);
        },
        [&] {
            EXPECT_EQ(vl.drag_slider, 0);
            EXPECT_EQ(vl.settings.volume, 100);
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            // Window id 0 is taken as the launcher's own, so this Escape goes back to the main
            // page.
            e.key.windowID = 0;
            e.key.keysym.sym = SDLK_ESCAPE;
            SDL_PushEvent(&e);
        },
        [] { EXPECT_STREQ(vl_test_page(), "main"); },
    }).timed_out);

    EXPECT_TRUE(run_on(kOnline, {
        [] { click_on("online_port"); },
        [&] {
            // Text marked with the other window must not reach the port field being edited.
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            e.text.windowID = foreign();
            std::snprintf(e.text.text, sizeof e.text.text, "%s", "9");
            SDL_PushEvent(&e);
        },
        [] { EXPECT_STREQ(vl_test_field(2), "47900"); },
    }).timed_out);
}

// ---- Pointer rules on a hand-made list, outside a run (identity mouse mapping) ----

class PointerList : public ::testing::Test {
protected:
    // vl is shared by each test in the process, so each field the dispatcher reads here is set
    // first.
    void SetUp() override {
        default_settings(&vl.settings);
        // Anything the dispatcher saves goes to this test's temporary file.
        std::snprintf(vl.settings_path, sizeof vl.settings_path, "%s", dir_.file("vorla.ini").c_str());
        vl.window = nullptr;
        vl.page = VL_PAGE_SETTINGS;
        vl.capture = -1;
        vl.editing_field = -1;
        vl.keypad_field = -1;
        vl.confirm_open = false;
        vl.drag_slider = 0;
        vl.hover = -1;
        vl.running = true;
        vl.exit_code = 0;
        vl.widget_count = 0;
        // The slider covers x 100..299 and y 100..139; the disabled quit button is added after it,
        // over x 150..199, and so lies on top.
        add("volume", kSlider, 100, 100, 200, 40, 1);
        add("quit", kButton, 150, 100, 50, 40, 0);  // disabled, drawn over the slider
        add("other", kButton, 400, 400, 50, 40, 1);
        // The focus starts on "other", so a change of focus shows that a press was taken.
        vl.focus = 2;
        vl.settings.volume = 70;
    }
    // Appends a widget with every other field zero and slot -1.
    static void add(const char *id, int32_t kind, int32_t x, int32_t y, int32_t w, int32_t h, int32_t enabled) {
        vl_widget &out = vl.widgets[vl.widget_count++];
        out = vl_widget{};
        out.id = id;
        out.kind = kind;
        out.x = x;
        out.y = y;
        out.w = w;
        out.h = h;
        out.enabled = enabled;
        out.slot = -1;
    }
    // Feeds dispatch_event directly with window id 0, filling the motion or the button part of the
    // event as the type needs.
    static void mouse(uint32_t type, int32_t x, int32_t y, uint8_t button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        dispatch_event(&e);
    }

private:
    vt::TempDir dir_;
};

TEST_F(PointerList, HoverIsTheTopmostWidgetUnderThePointerDisabledIncluded) {
    struct Case {
        int32_t x, y, hover;
    };
    // Right and bottom edges lie outside (x 300, y 140), the top-left corner inside, and over the
    // overlap the disabled button added later wins.
    const Case cases[] = {
        {160, 110, 1}, {110, 110, 0}, {299, 139, 0}, {300, 110, -1}, {110, 140, -1}, {100, 100, 0}, {5, 5, -1},
    };
    for (const Case &c : cases) {
        mouse(SDL_MOUSEMOTION, c.x, c.y);
        EXPECT_EQ(vl.hover, c.hover) << "(" << c.x << ", " << c.y << ")";
    }
}

TEST_F(PointerList, PressOnADisabledWidgetOverAnEnabledOneDoesNothing) {
    // A press on the disabled button takes nothing, not even the slider below it: focus, drag,
    // volume and running all stay.
    mouse(SDL_MOUSEBUTTONDOWN, 160, 110);
    EXPECT_EQ(vl.focus, 2);
    EXPECT_EQ(vl.drag_slider, 0);
    EXPECT_EQ(vl.settings.volume, 70);
    EXPECT_TRUE(vl.running);

    // Beside the disabled button the slider underneath takes the press and the drag.
    mouse(SDL_MOUSEBUTTONDOWN, 120, 110);  // (100 x 20 + 100) / 200 = 10
    EXPECT_EQ(vl.focus, 0);
    EXPECT_EQ(vl.drag_slider, 1);
    EXPECT_EQ(vl.settings.volume, 10);
    // (100 x 60 + 100) / 200 = 30.
    mouse(SDL_MOUSEMOTION, 160, 110);  // over the disabled button the drag goes on
    EXPECT_EQ(vl.settings.volume, 30);
    mouse(SDL_MOUSEBUTTONUP, 160, 110, SDL_BUTTON_RIGHT);  // only the left button ends it
    EXPECT_EQ(vl.drag_slider, 1);
    mouse(SDL_MOUSEBUTTONUP, 160, 110);
    EXPECT_EQ(vl.drag_slider, 0);
    EXPECT_TRUE(vl.running);
}

TEST_F(PointerList, OtherButtonsDoNotPressAndADisabledSliderIsNotDragged) {
    // A right press moves no focus and starts no drag.
    mouse(SDL_MOUSEBUTTONDOWN, 120, 110, SDL_BUTTON_RIGHT);
    EXPECT_EQ(vl.focus, 2);
    EXPECT_EQ(vl.drag_slider, 0);

    vl.capture = 4;
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5);  // nothing there, but a capture still ends
    EXPECT_EQ(vl.capture, -1);
    EXPECT_STREQ(vl.note, "Cancelled");
    EXPECT_EQ(vl.note_is_error, 0);

    // A drag under way only moves enabled sliders of the dragged id.
    vl.drag_slider = 1;
    vl.widgets[0].enabled = 0;
    // The slider is disabled, so the volume keeps 70.
    mouse(SDL_MOUSEMOTION, 280, 110);
    EXPECT_EQ(vl.settings.volume, 70);
    vl.widgets[0].enabled = 1;
    vl.drag_slider = 2;  // the deadzone is dragged, not the volume
    mouse(SDL_MOUSEMOTION, 280, 110);
    EXPECT_EQ(vl.settings.volume, 70);
    vl.drag_slider = 1;
    // (100 x 180 + 100) / 200 = 90.
    mouse(SDL_MOUSEMOTION, 280, 110);
    EXPECT_EQ(vl.settings.volume, 90);
}

// Escape quits only from the bare main page; an overlay open over it is closed instead.
TEST_F(PointerList, EscapeOnTheMainPageClosesAnOpenOverlayInsteadOfQuitting) {
    struct Case {
        const char *name;
        bool confirm_open;
        int32_t keypad_field;
    };
    const Case cases[] = {{"confirmation dialog", true, -1}, {"keypad", false, 2}};
    for (const Case &c : cases) {
        vl.page = VL_PAGE_MAIN;
        vl.confirm_open = c.confirm_open;
        vl.keypad_field = c.keypad_field;
        // The value the keypad restores when Escape closes it.
        std::snprintf(vl.keypad_backup, sizeof vl.keypad_backup, "%s", "47900");
        vl.running = true;
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        // The first Escape only closes what is open; the launcher keeps running.
        dispatch_event(&e);
        EXPECT_TRUE(vl.running) << c.name;
        EXPECT_FALSE(vl.confirm_open) << c.name;
        EXPECT_EQ(vl.keypad_field, -1) << c.name;

        dispatch_event(&e);  // now nothing is open
        EXPECT_FALSE(vl.running) << c.name;
        EXPECT_EQ(vl.exit_code, 0) << c.name;
    }
}

TEST(SliderRule, ValueFromThePointerPosition) {
    struct Case {
        int32_t x, w, maximum, lx, value;
    };
    // value = (maximum x (lx - x) + w / 2) / w, clamped to 0..maximum: 401 gives (100 x 101 + 100)
    // / 200 = 51; 503 gives (32767 x 105 + 105) / 210 = 16384; with maximum 2 and width 195, 436
    // gives 389 / 195 = 1 and 437 gives 391 / 195 = 2. A width of 0 or less gives 0 at x and the
    // maximum past it.
    const Case cases[] = {
        {300, 200, 100, 300, 0},       {300, 200, 100, 401, 51},     {300, 200, 100, 520, 100},
        {300, 200, 100, 299, 0},       {300, 200, 100, 0, 0},        {300, 200, 100, 499, 100},
        {300, 200, 100, 498, 99},      {300, 200, 100, 300 + 1, 1},  {300, 200, 100, 300 - 1000, 0},
        {398, 210, 32767, 503, 16384}, {290, 195, 2, 339, 1},        {290, 195, 2, 436, 1},
        {290, 195, 2, 437, 2},         {10, 1, 100, 10, 0},          {10, 1, 100, 11, 100},
        {10, 0, 100, 10, 0},           {10, -5, 100, 11, 100},       {0, 200, 32767, 2000000000, 32767},
        {0, 200, 32767, -2000000000, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(slider_value_at(c.x, c.w, c.maximum, c.lx), c.value)
            << "x " << c.x << " w " << c.w << " max " << c.maximum << " lx " << c.lx;
}

} // namespace
