// Game controllers through SDL's virtual joysticks plugged into a running launcher, and
// controller events pushed into it: buttons, the left stick with its hysteresis, held
// directions that repeat, triggers, binding capture with its time-out, the keypad and
// hot-plug.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dispatch.h"
#include "frame.h"
#include "input_steps.h"
#include "pad_hold.h"
#include "state.h"

namespace {

using Steps = std::vector<std::function<void()>>;

// A virtual game controller: virtual button i is controller button i.
struct Pad {
    // The handle plug_in opened; hold and stick write through it, so both need plug_in to have
    // succeeded first, and unplug sets it back to null.
    SDL_Joystick *joystick = nullptr;
    // Instance id that the tests compare with open_pad(); it stays -1 until plug_in and keeps its
    // value after unplug.
    SDL_JoystickID id = -1;

    void plug_in() {
        // The axis and button counts are SDL's own totals for a game controller, with no hats, so
        // each SDL controller axis and button has a virtual twin at the same index; a negative
        // result is a failed attach.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        // An ASSERT in a void helper returns from plug_in only; the calling step goes on, and the
        // failure is still recorded for the test.
        ASSERT_GE(index, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(index);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        id = SDL_JoystickInstanceID(joystick);
    }
    // Device indices shift as pads come and go, so the pad's current index is looked up again by
    // its instance id instead of being kept from plug_in.
    void unplug() {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        joystick = nullptr;
    }
    // Only sets the state; the launcher sees it when it next updates between steps, which is why
    // press puts down and up in two steps.
    void hold(SDL_GameControllerButton button, bool down) const {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
    }
    void stick(SDL_GameControllerAxis axis, int16_t value) const { SDL_JoystickSetVirtualAxis(joystick, axis, value); }
};

// The pad's timed rules read this clock in these tests. It stands still unless a step
// moves it, so a slow machine never sees a repeat or a time-out the test did not ask for.
uint32_t g_now = 0;
// StillClock installs this as the tick source, so each timed rule reads g_now, and time moves only
// when a step adds to it.
uint32_t test_clock() { return g_now; }
struct StillClock {
    // Each test starts from the same clock value, so delays made by adding to g_now come out the
    // same whatever test ran before.
    StillClock() {
        g_now = 100000;
        set_tick_source(test_clock);
    }
    // Takes the test clock away when the fixture ends, so it is not left installed after the test.
    ~StillClock() { set_tick_source(nullptr); }
    // Copies are refused because each copy's destructor would clear the tick source, the first one
    // while the original still relies on it.
    StillClock(const StillClock &) = delete;
    StillClock &operator=(const StillClock &) = delete;
};

// Builds the event SDL posts for a controller button, with no device behind it, for tests that
// push events straight into the queue instead of moving a Pad; each field not set here stays zero.
SDL_Event button_event(uint8_t button, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The same for an axis: value is the raw position, -32768..32767, of a stick or trigger.
SDL_Event axis_event(uint8_t axis, int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// Into a running launcher's queue, as SDL would put a controller's event there.
void push_pad(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// The instance id of the controller the launcher has open, -1 for none.
SDL_JoystickID open_pad() {
    // vl.controller is the launcher's open controller; the instance id of its joystick is what
    // Pad::id holds for the same device.
    return vl.controller ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(vl.controller)) : -1;
}

// A press is two steps, since a button changed twice between two updates is never seen.
void press(Steps &steps, Pad &pad, SDL_GameControllerButton button) {
    // The pad is captured by reference, so it must outlive the run; each test here declares its
    // pads before building the steps and runs them in the same scope.
    steps.push_back([&pad, button] { pad.hold(button, true); });
    steps.push_back([&pad, button] { pad.hold(button, false); });
}

class Controller : public ::testing::Test {
protected:
    // The start page is process-wide state, so it goes back to the main page for whichever test
    // runs next.
    void TearDown() override { vl_set_start_page(0); }
    std::string ini() const { return dir_.file("vorla.ini"); }
    // Starts the launcher on page with this test's settings file and runs the steps one per
    // update; timed_out set in the result means the launcher had not ended on its own when the
    // steps ran out.
    vt::StepRun run_on(uint32_t page, const Steps &steps) {
        vl_set_start_page(page);
        return vt::run_steps(ini(), steps);
    }

private:
    vt::TempDir dir_;
    StillClock clock_;
};

TEST_F(Controller, DpadMovesAOpensBGoesBackAndBOnTheMainPageDoesNothing) {
    Pad pad;
    // The plug-in step comes first so that the launcher has opened the pad before the next step
    // checks for it; from "settings" the d-pad then walks settings, input, play, input, settings.
    Steps steps = {[&] { pad.plug_in(); },
                   [&] {
                       EXPECT_EQ(vl_test_pad_present(), 1);
                       vl_test_set_focus("settings");
                   }};
    press(steps, pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    steps.push_back([] { EXPECT_STREQ(vl_test_focus(), "input"); });
    press(steps, pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    steps.push_back([] { EXPECT_STREQ(vl_test_focus(), "play"); });
    press(steps, pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    steps.push_back([] { EXPECT_STREQ(vl_test_focus(), "input"); });
    press(steps, pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    steps.push_back([] { EXPECT_STREQ(vl_test_focus(), "settings"); });
    // A on the focused "settings" opens that page; B brings back the main page, where the final
    // check finds the focus on "play".
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);
    steps.push_back([] { EXPECT_STREQ(vl_test_page(), "settings"); });
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);
    steps.push_back([] { EXPECT_STREQ(vl_test_page(), "main"); });
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);
    press(steps, pad, SDL_CONTROLLER_BUTTON_Y);  // no action of its own
    steps.push_back([] {
        EXPECT_STREQ(vl_test_page(), "main");
        EXPECT_STREQ(vl_test_focus(), "play");
    });
    const vt::StepRun run = run_on(0, steps);
    // B on the main page must not quit the way Escape does there; a run that ended early would not
    // time out.
    EXPECT_TRUE(run.timed_out) << "B on the main page must not end the run";
}

TEST_F(Controller, StickMovesOncePerPushAgainAfterReturningAndAtOnceWhenCrossing) {
    Pad pad;
    // Returns a step, so each stick position gets a launcher update of its own before the next
    // check reads the focus.
    auto stick_x = [&](int16_t v) { return [&pad, v] { pad.stick(SDL_CONTROLLER_AXIS_LEFTX, v); }; };
    const Steps steps = {
        [&] { pad.plug_in(); },
        [] { vl_test_set_focus("settings"); },
        stick_x(25000),
        [&] {
            EXPECT_STREQ(vl_test_focus(), "input");
            pad.stick(SDL_CONTROLLER_AXIS_LEFTX, 30000);  // still pushed: no second move
        },
        stick_x(16001),  // back inside the threshold, but not inside the release bound
        [&] {
            // By the rule table further down, a push engages past 20000 and lets go only at 16000
            // or less; 16001 kept the latch, so 25000 is the same push and moves nothing.
            EXPECT_STREQ(vl_test_focus(), "input");
            pad.stick(SDL_CONTROLLER_AXIS_LEFTX, 25000);
        },
        [&] {
            EXPECT_STREQ(vl_test_focus(), "input") << "a push never let go moves once";
            pad.stick(SDL_CONTROLLER_AXIS_LEFTX, kStickRelease);  // exactly the bound counts as inside
        },
        stick_x(25000),
        [&] {
            // After the release at kStickRelease, 25000 counts as a new push and moves input to
            // online.
            EXPECT_STREQ(vl_test_focus(), "online");
            pad.stick(SDL_CONTROLLER_AXIS_LEFTX, -25000);  // straight across
        },
        [&] {
            EXPECT_STREQ(vl_test_focus(), "input");
            // Y has a latch of its own, so this push up moves input to play although X is still
            // held to the left.
            pad.stick(SDL_CONTROLLER_AXIS_LEFTY, -25000);
        },
        [&] {
            EXPECT_STREQ(vl_test_focus(), "play");
            pad.stick(SDL_CONTROLLER_AXIS_RIGHTY, 32000);  // only the left stick navigates
            pad.stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32000);
        },
        [] { EXPECT_STREQ(vl_test_focus(), "play"); },
    };
    EXPECT_TRUE(run_on(0, steps).timed_out);
}

TEST_F(Controller, CaptureOnTheControllerPageBindsAnyButtonAndSwaps) {
    Pad pad;
    // Page 2 is the controller page, and btn_l is the binding of slot 2, which the first A starts
    // capturing.
    Steps steps = {[&] { pad.plug_in(); }, [] { vl_test_set_focus("btn_l"); }};
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);  // starts the capture of slot 2
    steps.push_back([] { EXPECT_EQ(vl_test_capture(), 2); });
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);  // bound, not "go back"
    steps.push_back([] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_page(), "controller");
        // The note names the slot and the button by their labels; B was already held by slot 0,
        // which takes L's old button in exchange, so the two slots do not share one.
        EXPECT_STREQ(vl_test_note(), "L = B  (swapped with A)");
        EXPECT_STREQ(vl.settings.buttons[2], "b");
        EXPECT_STREQ(vl.settings.buttons[0], "leftshoulder");
        vl_test_set_focus("btn_start");
    });
    // The first A starts the capture for Start (slot 4) and the second is captured like any
    // button; slot 1, which held "a", takes Start's old "start".
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);  // A is captured too
    steps.push_back([] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl.settings.buttons[4], "a");
        EXPECT_STREQ(vl.settings.buttons[1], "start");
    });
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);  // no capture now: back
    steps.push_back([] { EXPECT_STREQ(vl_test_page(), "main"); });
    EXPECT_TRUE(run_on(2, steps).timed_out);
}

// A key capture waits for a key: no button binds, moves or activates anything, except B,
// which cancels it as Escape does, so a player with only a controller is never stuck.
TEST_F(Controller, KeyCaptureOnTheKeyboardPageIgnoresButtonsButBCancelsIt) {
    // Page 1 is the keyboard page; A on btn_a starts a key capture for slot 0.
    Pad pad;
    Steps steps = {[&] { pad.plug_in(); }, [] { vl_test_set_focus("btn_a"); }};
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);
    steps.push_back([] { EXPECT_EQ(vl_test_capture(), 0); });
    // Each button is pressed and let go in steps of its own; none may bind, move the focus or
    // activate anything.
    for (SDL_GameControllerButton ignored : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                             SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_START})
        press(steps, pad, ignored);
    steps.push_back([&] {
        pad.stick(SDL_CONTROLLER_AXIS_LEFTX, -30000);  // the stick waits during a capture too
    });
    steps.push_back([] {
        EXPECT_EQ(vl_test_capture(), 0);
        EXPECT_STREQ(vl_test_note(), "");
        EXPECT_STREQ(vl_test_page(), "keyboard");
        EXPECT_STREQ(vl_test_focus(), "btn_a");
        // keys[0] keeps the X it had when the run started.
        EXPECT_STREQ(vl.settings.keys[0], "X");
    });
    // B ends the key capture as a cancel, not an error, and unlike B outside a capture it leaves
    // the page as it is.
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);
    steps.push_back([] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_note(), "Cancelled");
        EXPECT_EQ(vl.note_is_error, 0);
        EXPECT_STREQ(vl_test_page(), "keyboard") << "B cancels the capture only, it does not go back";
        EXPECT_STREQ(vl_test_focus(), "btn_a");
        EXPECT_STREQ(vl.settings.keys[0], "X");
    });
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);  // no capture now: back
    steps.push_back([] { EXPECT_STREQ(vl_test_page(), "main"); });
    EXPECT_TRUE(run_on(1, steps).timed_out);
}

TEST_F(Controller, KeypadTakesBAsDeleteAndEscapeRestoresTheField) {
    Pad pad;
    Steps steps = {[&] { pad.plug_in(); }, [] { vl_test_set_focus("online_port"); }};
    // A on the port field (field 2) opens the keypad over it with the focus on kp_5.
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);
    steps.push_back([] {
        EXPECT_EQ(vl_test_keypad(), 2);
        EXPECT_STREQ(vl_test_focus(), "kp_5");
    });
    // On the keypad B deletes the field's last character, 47900 to 4790, instead of going back.
    press(steps, pad, SDL_CONTROLLER_BUTTON_B);
    steps.push_back([] {
        EXPECT_EQ(vl_test_keypad(), 2);
        EXPECT_STREQ(vl_test_field(2), "4790");
        vt::push_text("1");  // a physical keyboard types into the keypad's field
    });
    steps.push_back([] {
        EXPECT_STREQ(vl_test_field(2), "47901");
        // Escape closes the keypad and puts back the value the field had when it opened, dropping
        // both the deletion and the typed 1.
        vt::push_key(SDLK_ESCAPE);
    });
    steps.push_back([] {
        EXPECT_EQ(vl_test_keypad(), -1);
        EXPECT_STREQ(vl_test_field(2), "47900");
        EXPECT_STREQ(vl_test_focus(), "online_port");
        EXPECT_STREQ(vl_test_page(), "online");
    });
    EXPECT_TRUE(run_on(3, steps).timed_out);
}

TEST_F(Controller, UnpluggingTheOpenPadSwitchesToTheNextAndPluggingInKeepsTheOpenOne) {
    Pad first, second, third;
    const Steps steps = {
        [&] { first.plug_in(); },
        [&] {
            // The first controller plugged in becomes the open one.
            EXPECT_EQ(open_pad(), first.id);
            second.plug_in();
        },
        [&] {
            EXPECT_EQ(open_pad(), first.id) << "a second pad must not replace the open one";
            // Unplugging the open pad makes the launcher open the next one still connected.
            first.unplug();
        },
        [&] {
            EXPECT_EQ(open_pad(), second.id);
            second.unplug();
        },
        [&] {
            // With no pad left, none is open and the launcher reports none present; a pad plugged
            // in afterwards is opened.
            EXPECT_EQ(open_pad(), -1);
            EXPECT_EQ(vl_test_pad_present(), 0);
            third.plug_in();
        },
        [&] { EXPECT_EQ(open_pad(), third.id); },
    };
    EXPECT_TRUE(run_on(0, steps).timed_out);
}

TEST_F(Controller, UnpluggingAnotherPadKeepsTheOpenOne) {
    Pad first, second;
    const Steps steps = {
        [&] {
            // Both arrive within one step, and the assertion below expects the one attached first
            // to be opened.
            first.plug_in();
            second.plug_in();
        },
        [&] {
            EXPECT_EQ(open_pad(), first.id);
            second.unplug();
        },
        [&] { EXPECT_EQ(open_pad(), first.id); },
    };
    EXPECT_TRUE(run_on(0, steps).timed_out);
}

// A worn stick resting on the threshold: its noise crosses it again and again, and the
// focus moves once, for the first crossing only.
TEST_F(Controller, StickNoiseAroundTheThresholdMovesTheFocusOnce) {
    // Each axis of the left stick gets a run of its own, with its name in any failure message.
    for (uint8_t axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY}) {
        SCOPED_TRACE(axis == SDL_CONTROLLER_AXIS_LEFTX ? "left stick X" : "left stick Y");
        std::string first_move;
        const Steps steps = {
            [axis] {
                vl_test_set_focus("back");
                // 20100 is just past the engaging threshold of 20000, so this first event moves
                // the focus off "back".
                push_pad(axis_event(axis, 20100));
            },
            [&, axis] {
                first_move = vl_test_focus();
                EXPECT_NE(first_move, "back");
                // Nineteen events alternate 19900 and 20100 within one step; 19900 never reaches
                // the release bound of 16000, so the latch holds and none of these crossings moves
                // the focus again.
                for (int k = 1; k < 20; ++k) push_pad(axis_event(axis, k % 2 ? 19900 : 20100));
            },
            [&] { EXPECT_EQ(vl_test_focus(), first_move); },
        };
        EXPECT_TRUE(run_on(VL_PAGE_SETTINGS, steps).timed_out);
    }
}

// A held direction acts at once, again after 400 ms and then every 100 ms, until let go;
// a loop that comes late repeats once, not in a burst.
TEST_F(Controller, HeldDpadAndStickDirectionsRepeatAfterADelay) {
    // The volume is read as text so that every case compares strings; one step of the slider
    // changes it by 5, 50 to 55.
    auto volume = [] { return std::to_string(vl.settings.volume); };
    auto focus = [] { return std::string(vl_test_focus()); };
    // Each case holds a direction on one widget and reads back what it changes, at fixed times
    // after the press.
    struct Case {
        const char *name;
        uint32_t page;
        std::function<void()> prepare;  // a step of its own before the hold
        const char *focus;
        SDL_Event press, release;
        std::function<std::string()> read;
        const char *seen[6];  // after the press, at +399, +400, +500 and +650 ms, and 1000 ms after letting go
    } cases[] = {
        {"d-pad Right on the volume slider", VL_PAGE_SETTINGS, [] { vl.settings.volume = 50; }, "volume",
         button_event(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), button_event(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false), volume,
         {"55", "55", "60", "65", "70", "70"}},
        {"stick left on the volume slider", VL_PAGE_SETTINGS, [] { vl.settings.volume = 50; }, "volume",
         axis_event(SDL_CONTROLLER_AXIS_LEFTX, -30000), axis_event(SDL_CONTROLLER_AXIS_LEFTX, 0), volume,
         {"45", "45", "40", "35", "30", "30"}},
        {"d-pad Down on the keypad", VL_PAGE_ONLINE,
         [] {
             // The A press opens the keypad for the port field, one step before the hold, so the
             // keypad is open when the focus is set to one of its keys.
             vl_test_set_focus("online_port");
             push_pad(button_event(SDL_CONTROLLER_BUTTON_A));
             push_pad(button_event(SDL_CONTROLLER_BUTTON_A, false));
         },
         "kp_2", button_event(SDL_CONTROLLER_BUTTON_DPAD_DOWN), button_event(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false),
         focus, {"kp_5", "kp_5", "kp_8", "kp_ok", "kp_ok", "kp_ok"}},
    };
    // Each case is a new run on its own page, with g_now carrying on from the last; the steps read
    // c by reference, and the array outlives every run.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Steps steps = {
            c.prepare,
            [&] {
                vl_test_set_focus(c.focus);
                ASSERT_STREQ(vl_test_focus(), c.focus);
                push_pad(c.press);
            },
            [&] {
                EXPECT_EQ(c.read(), c.seen[0]) << "at once";
                // 399 ms is one short of the delay, so nothing repeats yet.
                g_now += 399;
            },
            [&] {
                EXPECT_EQ(c.read(), c.seen[1]) << "399 ms";
                // At 400 ms the first repeat comes: 55 to 60, or kp_5 to kp_8.
                g_now += 1;
            },
            [&] {
                EXPECT_EQ(c.read(), c.seen[2]) << "400 ms";
                // 100 ms later comes the next: 65, or kp_ok.
                g_now += 100;
            },
            [&] {
                EXPECT_EQ(c.read(), c.seen[3]) << "500 ms";
                // 150 ms is one and a half periods, yet only one repeat follows: 65 to 70, while
                // the keypad's focus stays on kp_ok.
                g_now += 150;
            },
            [&] {
                EXPECT_EQ(c.read(), c.seen[4]) << "650 ms";
                push_pad(c.release);
                // A whole second passes after the release with no change.
                g_now += 1000;
            },
            [&] { EXPECT_EQ(c.read(), c.seen[5]) << "after letting go"; },
        };
        EXPECT_TRUE(run_on(c.page, steps).timed_out);
    }
}

TEST_F(Controller, AAndBNeverRepeatAndAPressEndsAHeldDirection) {
    // B held on the keypad deletes one character, however long it stays down.
    Steps steps = {[] {
        vl_test_set_focus("online_port");
        push_pad(button_event(SDL_CONTROLLER_BUTTON_A));
        push_pad(button_event(SDL_CONTROLLER_BUTTON_A, false));
    }};
    steps.push_back([] {
        ASSERT_EQ(vl_test_keypad(), 2);
        // B goes down on the keypad and is never let go in this run.
        push_pad(button_event(SDL_CONTROLLER_BUTTON_B));
    });
    // Three steps 500 ms apart: the field keeps the single deletion made at the press, 47900 to
    // 4790.
    for (int k = 0; k < 3; ++k) {
        steps.push_back([] {
            EXPECT_STREQ(vl_test_field(2), "4790");
            g_now += 500;
        });
    }
    EXPECT_TRUE(run_on(VL_PAGE_ONLINE, steps).timed_out);

    // A held on the mute switch toggles it once; a press of A while Right is held on the
    // volume slider stops Right's repeat.
    steps = {
        [] {
            // The same fixture and settings file, run again on the settings page.
            vl_test_set_focus("mute");
            vl.settings.mute = 0;
            // A goes down on mute and stays down for a second: one toggle, 0 to 1.
            push_pad(button_event(SDL_CONTROLLER_BUTTON_A));
        },
        [] {
            EXPECT_EQ(vl.settings.mute, 1);
            g_now += 1000;
        },
        [] {
            EXPECT_EQ(vl.settings.mute, 1);
            push_pad(button_event(SDL_CONTROLLER_BUTTON_A, false));
            vl_test_set_focus("volume");
            vl.settings.volume = 50;
            // Right steps the volume at once, 50 to 55; A, pressed while Right is held, ends the
            // hold, so a second later it is still 55 with no repeat.
            push_pad(button_event(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
            push_pad(button_event(SDL_CONTROLLER_BUTTON_A));
        },
        [] {
            EXPECT_EQ(vl.settings.volume, 55);
            g_now += 1000;
        },
        [] { EXPECT_EQ(vl.settings.volume, 55); },
    };
    EXPECT_TRUE(run_on(VL_PAGE_SETTINGS, steps).timed_out);
}

// SDL's own names through its mapping: the triggers are axes 4 and 5 of a controller.
TEST_F(Controller, CaptureBindsTriggersOncePerPullAndShowsEveryButtonByItsLabel) {
    Pad pad;
    Steps steps = {[&] { pad.plug_in(); }, [] { vl_test_set_focus("btn_start"); }};
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);
    press(steps, pad, SDL_CONTROLLER_BUTTON_MISC1);  // the share button of some pads
    steps.push_back([&] {
        // The note shows the label, while the file keeps SDL's name for the same button.
        EXPECT_STREQ(vl_test_note(), "Start = Share");
        EXPECT_STREQ(vl.settings.buttons[4], "misc1");
        vl_test_set_focus("btn_l");
    });
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);
    steps.push_back([&] {
        ASSERT_EQ(vl_test_capture(), 2);
        // A full pull of the left trigger is taken as a button in the capture of slot 2.
        pad.stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    });
    steps.push_back([&] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_note(), "L = LT");
        EXPECT_STREQ(vl.settings.buttons[2], "lefttrigger");
        const std::string file = vt::read_file(ini());
        // The search starts at the [controller] header, so the line must come after it, with CRLF
        // on both sides; without the header the outer find gives npos and so does the inner one.
        EXPECT_NE(file.find("\r\nl=lefttrigger\r\n", file.find("[controller]")), std::string::npos) << file;
        vl_test_set_focus("btn_r");
    });
    press(steps, pad, SDL_CONTROLLER_BUTTON_A);  // the left trigger is still pulled
    steps.push_back([&] {
        EXPECT_EQ(vl_test_capture(), 3) << "a trigger held on acts only when pulled again";
        // Letting the left trigger go fully and pulling the right binds the right trigger to slot
        // 3.
        pad.stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        pad.stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    });
    steps.push_back([&] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_note(), "R = RT");
        EXPECT_STREQ(vl.settings.buttons[3], "righttrigger");
        pad.stick(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    });
    // Outside a capture a trigger does nothing at all.
    steps.push_back([&] { pad.stick(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767); });
    steps.push_back([&] {
        // Nothing moved, no capture started, and the note is still the last binding's.
        EXPECT_STREQ(vl_test_focus(), "btn_r");
        EXPECT_STREQ(vl_test_page(), "controller");
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl.note, "R = RT");
        EXPECT_STREQ(vl.settings.buttons[2], "lefttrigger");
        EXPECT_STREQ(vl.settings.buttons[3], "righttrigger");
    });
    EXPECT_TRUE(run_on(VL_PAGE_CONTROLLER, steps).timed_out);
}

// A player with only a pad always gets out of a controller capture: after 5 s without a
// button it ends as Escape ends it. Without a controller it waits for one, and its time
// starts when one is there.
TEST_F(Controller, ControllerCaptureWithoutAButtonEndsAfterFiveSeconds) {
    // start_capture pushes a raw press and release of A without a Pad, so this test decides
    // through vl_test_fake_pad whether the launcher takes a controller to be there.
    auto start_capture = [] {
        vl_test_set_focus("btn_a");
        push_pad(button_event(SDL_CONTROLLER_BUTTON_A));
        push_pad(button_event(SDL_CONTROLLER_BUTTON_A, false));
    };
    auto cancelled = [] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl_test_note(), "Cancelled");
        EXPECT_EQ(vl.note_is_error, 0);
        EXPECT_STREQ(vl_test_page(), "controller");
        EXPECT_STREQ(vl_test_focus(), "btn_a");
    };
    const Steps steps = {
        [&] {
            // As the steps below use it, a first argument of 1 makes a controller present and 0
            // takes it away.
            vl_test_fake_pad(1, 0, 0);
            start_capture();
        },
        [] {
            ASSERT_EQ(vl_test_capture(), 0);
            // One millisecond short of the time-out, the capture must still be waiting.
            g_now += kCaptureTimeoutMs - 1;
        },
        [] {
            EXPECT_EQ(vl_test_capture(), 0);
            EXPECT_STREQ(vl_test_note(), "");
            // Reaching kCaptureTimeoutMs exactly ends the capture as the cancelled check below
            // expects.
            g_now += 1;
        },
        cancelled,
        start_capture,
        [] {
            ASSERT_EQ(vl_test_capture(), 0);
            // One second of the new capture passes with a controller; then it goes away and a
            // whole minute passes.
            g_now += 1000;
            vl_test_fake_pad(0, 0, 0);
        },
        [] {
            g_now += 60000;
        },
        [] {
            EXPECT_EQ(vl_test_capture(), 0) << "without a controller the capture waits for one";
            // When a controller is back the time-out counts from the start again:
            // kCaptureTimeoutMs - 1 more ms still leave the capture waiting, though more than that
            // has passed in all.
            vl_test_fake_pad(1, 0, 0);
        },
        [] { g_now += kCaptureTimeoutMs - 1; },
        [] {
            EXPECT_EQ(vl_test_capture(), 0);
            g_now += 1;
        },
        cancelled,
    };
    EXPECT_TRUE(run_on(VL_PAGE_CONTROLLER, steps).timed_out);
}

TEST_F(Controller, UnpluggedDuringACaptureItSaysSoAndTheNextControllerBinds) {
    Pad first, second;
    Steps steps = {[&] { first.plug_in(); }, [] { vl_test_set_focus("btn_a"); }};
    press(steps, first, SDL_CONTROLLER_BUTTON_A);
    steps.push_back([&] {
        ASSERT_EQ(vl_test_capture(), 0);
        // The open pad goes away in the middle of the capture for slot 0.
        first.unplug();
    });
    steps.push_back([] {
        EXPECT_EQ(open_pad(), -1);
        EXPECT_EQ(vl_test_capture(), 0);
        // The note turns into the error kNoteNoController, and a minute without a controller does
        // not end the capture.
        EXPECT_STREQ(vl_test_note(), kNoteNoController);
        EXPECT_EQ(vl.note_is_error, 1);
        g_now += 60000;
    });
    steps.push_back([&] {
        EXPECT_EQ(vl_test_capture(), 0);
        second.plug_in();
    });
    // The pad plugged in afterwards is opened, and its X binds to slot 0 with a note that names no
    // swap.
    steps.push_back([&] { EXPECT_EQ(open_pad(), second.id); });
    press(steps, second, SDL_CONTROLLER_BUTTON_X);
    steps.push_back([] {
        EXPECT_EQ(vl_test_capture(), -1);
        EXPECT_STREQ(vl.settings.buttons[0], "x");
        EXPECT_STREQ(vl_test_note(), "A = X");
    });
    EXPECT_TRUE(run_on(VL_PAGE_CONTROLLER, steps).timed_out);
}

// ---- Rules that a real pad cannot reach, on a hand-made state outside a run ----

TEST(PadRules, AButtonWithoutANameIsRejectedAndTheCaptureGoesOn) {
    // These tests set the shared launcher state by hand and call dispatch_event directly, with no
    // window and no run.
    vl.page = VL_PAGE_CONTROLLER;
    vl.capture = 3;
    vl.note[0] = '\0';
    // 200 lies past every button SDL names, so the capture rejects it with an error and keeps
    // waiting for slot 3.
    const SDL_Event e = button_event(200);
    dispatch_event(&e);
    EXPECT_STREQ(vl.note, "Unknown button - press another");
    EXPECT_EQ(vl.note_is_error, 1);
    EXPECT_EQ(vl.capture, 3);
    // vl is shared by each test in the process, so the capture is cleared for the next one.
    vl.capture = -1;
}

TEST(PadRules, StickDuringACaptureMovesNothingButStillLatches) {
    // Two enabled widgets on one row, "left" at x 100 and "right" at x 300; the focus starts on
    // "left".
    vl.widget_count = 2;
    vl.widgets[0] = vl_widget{};
    vl.widgets[0].id = "left";
    vl.widgets[0].x = 100;
    vl.widgets[0].w = vl.widgets[0].h = 20;
    vl.widgets[0].enabled = 1;
    vl.widgets[1] = vl.widgets[0];
    vl.widgets[1].id = "right";
    vl.widgets[1].x = 300;
    vl.focus = 0;
    vl.page = VL_PAGE_KEYBOARD;
    // Both latches start released, whatever an earlier test left in them.
    vl.stick_latch[0] = vl.stick_latch[1] = 0;

    vl.capture = 0;
    // During a key capture the push moves nothing but still sets the X latch to 1.
    SDL_Event e = axis_event(SDL_CONTROLLER_AXIS_LEFTX, 25000);
    dispatch_event(&e);
    EXPECT_EQ(vl.focus, 0);
    EXPECT_EQ(vl.stick_latch[0], 1);

    // Held through the end of the capture, the push has already been used up.
    vl.capture = -1;
    // With the capture over, 26000 is the same push as before and does not move the focus.
    e = axis_event(SDL_CONTROLLER_AXIS_LEFTX, 26000);
    dispatch_event(&e);
    EXPECT_EQ(vl.focus, 0);
    // Past -20000 the latch flips to -1; only the latch is checked here, not the focus.
    e = axis_event(SDL_CONTROLLER_AXIS_LEFTX, -20001);
    dispatch_event(&e);
    EXPECT_EQ(vl.stick_latch[0], -1);
    // Back across to 20001 is a new push to the right, which moves the focus to "right"; the Y
    // latch was never touched.
    e = axis_event(SDL_CONTROLLER_AXIS_LEFTX, 20001);
    dispatch_event(&e);
    EXPECT_EQ(vl.focus, 1);
    EXPECT_EQ(vl.stick_latch[0], 1);
    EXPECT_EQ(vl.stick_latch[1], 0);
}

TEST(PadRules, StickEngagesBeyondTheThresholdAndLetsGoOnlyInsideTheReleaseBound) {
    // Each case gives a stick value, the latch left by the event before it, and the direction
    // expected.
    struct Case {
        int32_t value, latch, direction;
    } cases[] = {
        {20001, 0, 1},   {20000, 0, 0},    {-20001, 0, -1},  {-20000, 0, 0},  {16001, 1, 1},
        {16000, 1, 0},   {-16001, -1, -1}, {-16000, -1, 0},  {19999, 0, 0},   {-19999, 1, 0},
        {17000, -1, 0},  {-25000, 1, -1},  {25000, -1, 1},   {32767, 1, 1},   {-32768, -1, -1},
    };
    // For example 16001 after 1 stays 1, being above the release bound; 16000 after 1 lets go;
    // 19999 from rest is not yet past the threshold; 17000 after -1 lets go of the left push
    // without engaging right; -25000 after 1 engages left at once.
    for (const Case &c : cases)
        EXPECT_EQ(stick_direction(c.value, c.latch), c.direction) << c.value << " after " << c.latch;
}

TEST(PadRules, ATriggerBindsOncePerPullPastHalfTravelAndOnlyInAControllerCapture) {
    vt::TempDir dir;
    // A fresh state on the controller page, with its settings file in the temporary directory.
    vt::reset_run_state(dir.file("vorla.ini"), VL_PAGE_CONTROLLER);
    auto trigger = [](uint8_t axis, int16_t value) {
        const SDL_Event e = axis_event(axis, value);
        dispatch_event(&e);
    };
    vl.capture = 0;
    // Just under kTriggerPull is no pull; kTriggerPull itself is, and binds slot 0.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerPull - 1);
    EXPECT_EQ(vl.capture, 0);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerPull);
    EXPECT_EQ(vl.capture, -1);
    EXPECT_STREQ(vl.settings.buttons[0], "lefttrigger");

    vl.capture = 1;
    // The trigger has not gone back under kTriggerPull since the last binding, so this is the same
    // pull and slot 1 keeps waiting.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);  // the same pull
    EXPECT_EQ(vl.capture, 1);
    // Dropping under kTriggerPull ends the pull; the next one binds slot 1, and slot 0, which held
    // "lefttrigger", takes slot 1's old "a".
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerPull - 1);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerPull);
    EXPECT_EQ(vl.capture, -1);
    EXPECT_STREQ(vl.settings.buttons[1], "lefttrigger");
    EXPECT_STREQ(vl.settings.buttons[0], "a");  // swapped
    EXPECT_STREQ(vl.note, "B = LT  (swapped with A)");

    // A key capture waits for a key.
    vl.page = VL_PAGE_KEYBOARD;
    vl.capture = 2;
    // On the keyboard page the capture waits for a key: neither keys[2] nor buttons[2] changes.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(vl.capture, 2);
    EXPECT_STREQ(vl.settings.keys[2], "A");
    EXPECT_STREQ(vl.settings.buttons[2], "leftshoulder");
    // The trigger goes back to rest so that its pull does not carry over into the state a later
    // test sees.
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    vl.capture = -1;
}

TEST(PadRules, AWithAnEmptyListActivatesNothing) {
    // With no widgets there is nothing for A to activate; the checks find the launcher still
    // running and no activation by the pad.
    vl.widget_count = 0;
    vl.capture = -1;
    vl.keypad_field = -1;
    vl.page = VL_PAGE_MAIN;
    vl.running = true;
    vl.activated_by_pad = false;
    const SDL_Event e = button_event(SDL_CONTROLLER_BUTTON_A);
    dispatch_event(&e);
    EXPECT_TRUE(vl.running);
    EXPECT_FALSE(vl.activated_by_pad);
}

} // namespace
