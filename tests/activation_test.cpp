// Pressing widgets: exit codes, page changes, overlays, settings switches and bindings.
// Unit cases call activate on a hand-made list; the run cases press widgets with
// Return in a live window and read the results back through the exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/state.h"
#include "screens/fields.h"
#include "test_support.h"

namespace {

vl_widget make_widget(const char *id, int32_t kind = kButton) {
    vl_widget w{};
    w.id = id;
    w.kind = kind;
    w.w = w.h = 10;
    w.enabled = 1;
    w.slot = -1;
    return w;
}

// Each test gets a fresh temporary folder; the loops below call SetUp again per case, which resets
// the run state but keeps the same folder, so a file written by one case is still there for the
// next.
class Activation : public ::testing::Test {
protected:
    vt::TempDir dir;

    // Points the settings at this test's vorla.ini and starts on the main page.
    void SetUp() override { vt::reset_run_state(ini_path(), VL_PAGE_MAIN); }

    std::string ini_path() const { return dir.file("vorla.ini"); }
    // Activation is the only thing here expected to create the file, so its presence shows that a
    // press saved the settings.
    bool file_written() const { return vt::file_exists(ini_path()); }

    // A one-widget list; activate(0) presses it.
    static void show(const vl_widget &w) {
        // Only slot 0 and the count are set; entries past index 0 keep whatever an earlier step
        // left in them.
        vl.widgets[0] = w;
        vl.widget_count = 1;
    }
    static void press(const char *id) {
        show(make_widget(id));
        activate(0);
    }
};

// Each case gives the status state the host reported and the exit code expected from the press,
// e.g. "play" gives 1 with state 3 or 1 but 2 with state 0, the same code as "selectrom".
TEST_F(Activation, ExitCodesOfTheButtons) {
    struct Case {
        const char *id;
        int32_t state;
        int32_t code;
    } cases[] = {
        {"quit", 3, 0},        {"play", 3, 1},        {"play", 1, 1},       {"play", 0, 2},
        {"selectrom", 3, 2},   {"save_open", 3, 3},   {"save_export", 3, 4}, {"confirm_yes", 3, 5},
        {"online_start", 1, 9}, {"online_ready", 1, 10},
    };
    for (const Case &c : cases) {
        SetUp();
        vl.status.state = c.state;
        // Opened before every press so that a change is visible: only "confirm_yes" is expected to
        // clear it.
        vl.confirm_open = true;
        press(c.id);
        EXPECT_EQ(vl.exit_code, c.code) << c.id << " with state " << c.state;
        // Every button in the table is expected to end the run, not just set a code.
        EXPECT_FALSE(vl.running) << c.id;
        // "confirm_yes" closes the dialog as it leaves; the others do not touch it.
        EXPECT_EQ(vl.confirm_open, std::strcmp(c.id, "confirm_yes") != 0) << c.id;
    }
}

// Index 0 is disabled, while 1 and -1 fall outside a one-widget list; none of the three may act.
TEST_F(Activation, OutOfRangeAndDisabledWidgetsDoNothing) {
    vl_widget quit = make_widget("quit");
    quit.enabled = 0;
    show(quit);
    activate(0);
    activate(1);
    activate(-1);
    EXPECT_TRUE(vl.running);
    // An unchanged count and id show that the list was not rebuilt either.
    EXPECT_EQ(vl.widget_count, 1);  // no rebuild either
    EXPECT_STREQ(vl.widgets[0].id, "quit");
}

// None of these ids has an action on a press: the run goes on, the page stays main, and scale 3
// and players 2 are the values the reset leaves.
TEST_F(Activation, UnknownIdsAndSlidersOnlyRebuild) {
    const char *ids[] = {"volume", "deadzone", "online_delay", "kp_5", "online_p5", "online_p22", "size", "sizex", "nothing"};
    for (const char *id : ids) {
        SetUp();
        press(id);
        EXPECT_TRUE(vl.running) << id;
        EXPECT_EQ(vl.page, VL_PAGE_MAIN) << id;
        EXPECT_EQ(vl.settings.scale, 3) << id;
        EXPECT_EQ(vl.settings.players, 2) << id;
        EXPECT_FALSE(file_written()) << id;
    }
}

// focus_after of -1 marks the tab switches, whose focus index is not checked; the other page
// changes must put the focus back on the first widget.
TEST_F(Activation, PageChangesResetCaptureAndFocus) {
    struct Case {
        const char *id;
        int32_t from;
        int32_t to;
        int32_t focus_after;  // -1: the focus index is left alone
    } cases[] = {
        {"settings", VL_PAGE_MAIN, VL_PAGE_SETTINGS, 0},
        {"input", VL_PAGE_MAIN, VL_PAGE_KEYBOARD, 0},
        {"online", VL_PAGE_MAIN, VL_PAGE_ONLINE, 0},
        {"tab_controller", VL_PAGE_KEYBOARD, VL_PAGE_CONTROLLER, -1},
        {"tab_keyboard", VL_PAGE_CONTROLLER, VL_PAGE_KEYBOARD, -1},
        {"tab_keyboard", VL_PAGE_KEYBOARD, VL_PAGE_KEYBOARD, -1},
        {"back", VL_PAGE_SETTINGS, VL_PAGE_MAIN, 0},
        {"done", VL_PAGE_CONTROLLER, VL_PAGE_MAIN, 0},
    };
    for (const Case &c : cases) {
        SetUp();
        vl.page = c.from;
        // A live capture slot, so that the expected reset to -1 on a page change can be seen.
        vl.capture = 4;
        show(make_widget(c.id));
        // Put the widget at index 2 so that a kept focus index can be seen.
        vl.widgets[2] = vl.widgets[0];
        vl.widgets[0] = vl.widgets[1] = make_widget("filler");
        vl.widget_count = 3;
        vl.focus = 2;
        activate(2);
        EXPECT_EQ(vl.page, c.to) << c.id;
        EXPECT_EQ(vl.capture, -1) << c.id;
        if (c.focus_after >= 0) {
            EXPECT_EQ(vl.focus, c.focus_after) << c.id;
        }
    }
}

// The stale name must be replaced from the settings, the empty port filled by formatting 5000, and
// the role set to 1 from the "join" mode, starting from role 0.
TEST_F(Activation, OnlineCardRefillsTheFieldsAndTheRole) {
    std::snprintf(vl.fields[VL_FIELD_NAME], sizeof vl.fields[0], "%s", "stale");
    vl.fields[VL_FIELD_PORT][0] = '\0';
    std::snprintf(vl.settings.name, sizeof vl.settings.name, "%s", "Cyd");
    std::snprintf(vl.settings.mode, sizeof vl.settings.mode, "%s", "join");
    vl.settings.port = 5000;
    vl.role = 0;
    press("online");
    EXPECT_STREQ(vl.fields[VL_FIELD_NAME], "Cyd");
    EXPECT_STREQ(vl.fields[VL_FIELD_PORT], "5000");
    EXPECT_EQ(vl.role, 1);
}

// "back" must turn the typed port text "6000" into settings.port, end editing and save.
TEST_F(Activation, BackCommitsTheFieldsAndEndsEditing) {
    vl.page = VL_PAGE_ONLINE;
    vl.editing_field = VL_FIELD_PORT;
    std::snprintf(vl.fields[VL_FIELD_PORT], sizeof vl.fields[0], "%s", "6000");
    press("back");
    EXPECT_EQ(vl.editing_field, -1);
    EXPECT_EQ(vl.settings.port, 6000);
    EXPECT_TRUE(file_written());
    // Even from the input pages, leaving writes the file.
    SetUp();
    vl.page = VL_PAGE_KEYBOARD;
    press("done");
    EXPECT_TRUE(file_written());
}

// Switches flip between 0 and 1, while choices set a fixed value whatever was there; "size3" with
// the scale already 3 must still write the file.
TEST_F(Activation, SwitchesAndChoicesStoreAndWrite) {
    struct Case {
        const char *id;
        int32_t *field;
        int32_t before;
        int32_t after;
    } cases[] = {
        {"mute", &vl.settings.mute, 0, 1},
        {"mute", &vl.settings.mute, 1, 0},
        {"stick", &vl.settings.stick_as_dpad, 1, 0},
        {"fullscreen", &vl.settings.fullscreen, 0, 1},
        {"scale_integer", &vl.settings.scaling, 1, 0},
        {"scale_fit", &vl.settings.scaling, 2, 1},
        {"scale_stretch", &vl.settings.scaling, 0, 2},
        {"size1", &vl.settings.scale, 3, 1},
        {"size6", &vl.settings.scale, 3, 6},
        {"size3", &vl.settings.scale, 3, 3},
    };
    for (const Case &c : cases) {
        SetUp();
        // The folder is shared by all cases, so the file from the last case is removed first and
        // file_written then reflects this press alone.
        std::remove(ini_path().c_str());
        *c.field = c.before;
        press(c.id);
        EXPECT_EQ(*c.field, c.after) << c.id;
        EXPECT_TRUE(file_written()) << c.id;
        EXPECT_TRUE(vl.running) << c.id;
    }
}

// On the keyboard page only the keys go back to their defaults, so "x" in buttons and stick 0
// stay; on the controller page keys keep "Q" while buttons become "b" and stick_as_dpad 1.
TEST_F(Activation, ResetDependsOnThePage) {
    struct Case {
        int32_t page;
        const char *note;
        bool keys_reset;
    } cases[] = {
        {VL_PAGE_KEYBOARD, "Keyboard reset to defaults", true},
        {VL_PAGE_CONTROLLER, "Controller reset to defaults", false},
    };
    for (const Case &c : cases) {
        SetUp();
        vl.page = c.page;
        // A live capture, so that the expected clearing to -1 can be seen.
        vl.capture = 3;
        std::snprintf(vl.settings.keys[0], sizeof vl.settings.keys[0], "%s", "Q");
        std::snprintf(vl.settings.buttons[0], sizeof vl.settings.buttons[0], "%s", "x");
        vl.settings.stick_as_dpad = 0;
        press("reset");
        EXPECT_STREQ(vl.note, c.note);
        EXPECT_EQ(vl.note_is_error, 0);
        EXPECT_EQ(vl.capture, -1);
        EXPECT_TRUE(file_written());
        EXPECT_STREQ(vl.settings.keys[0], c.keys_reset ? "X" : "Q") << c.note;
        EXPECT_STREQ(vl.settings.buttons[0], c.keys_reset ? "x" : "b") << c.note;
        EXPECT_EQ(vl.settings.stick_as_dpad, c.keys_reset ? 0 : 1) << c.note;
    }
}

// Opening the dialog puts the focus on index 1 and "confirm_no" returns it to 0; neither press
// ends the run.
TEST_F(Activation, ConfirmationDialogOpensOnNoAndNoClosesIt) {
    vl.page = VL_PAGE_SETTINGS;
    press("save_import");
    EXPECT_TRUE(vl.confirm_open);
    EXPECT_EQ(vl.focus, 1);
    EXPECT_TRUE(vl.running);
    press("confirm_no");
    EXPECT_FALSE(vl.confirm_open);
    EXPECT_EQ(vl.focus, 0);
    EXPECT_TRUE(vl.running);
}

// fake_pad 1 claims a pad and 0 claims none, while -1 defers to whether vl.controller is set; the
// keyboard page captures even with fake_pad 0.
TEST_F(Activation, BindingsStartACaptureWithoutRebuilding) {
    struct Case {
        int32_t page;
        int32_t fake_pad;
        bool controller_open;
        bool captures;
    } cases[] = {
        {VL_PAGE_KEYBOARD, 0, false, true},  // the keyboard never needs a controller
        {VL_PAGE_CONTROLLER, 1, false, true},
        {VL_PAGE_CONTROLLER, -1, true, true},
        {VL_PAGE_CONTROLLER, 0, true, false},  // the override wins over an open controller
        {VL_PAGE_CONTROLLER, -1, false, false},
    };
    // Only compared with null here; never handed to SDL.
    alignas(8) static char stand_in_controller[8];
    for (const Case &c : cases) {
        SetUp();
        vl.page = c.page;
        vl.fake_pad = c.fake_pad;
        // A non-null pointer to static storage is enough to make a controller look open.
        vl.controller = c.controller_open ? reinterpret_cast<SDL_GameController *>(stand_in_controller) : nullptr;
        // Preset so that clearing the note on a capture, or replacing it on a refusal, can be
        // seen.
        set_note("Cancelled", 0);
        vl_widget binding = make_widget("btn_r", kBinding);
        binding.slot = 3;
        show(binding);
        // A second entry and a count of 2 that a rebuild would overwrite, so they show the list
        // was kept.
        vl.widgets[1] = make_widget("marker");
        vl.widget_count = 2;
        activate(0);
        EXPECT_EQ(vl.capture, c.captures ? 3 : -1) << "page " << c.page << " pad " << c.fake_pad;
        EXPECT_STREQ(vl.note, c.captures ? "" : "No controller connected");
        if (!c.captures) {
            EXPECT_EQ(vl.note_is_error, 1);
        }
        EXPECT_EQ(vl.widget_count, 2);
        EXPECT_STREQ(vl.widgets[1].id, "marker");
        // Cleared so that the pointer into static storage is not left in vl after the case.
        vl.controller = nullptr;
    }
}

// From the keyboard a field starts typing; from a pad, host and port open the keypad with a copy
// of the text in keypad_backup, and the name is refused with a note.
TEST_F(Activation, TextFieldsStartTypingOrOpenTheKeypad) {
    struct Case {
        int32_t field;
        bool by_pad;
        int32_t editing;
        int32_t keypad;
        const char *note;
    } cases[] = {
        {VL_FIELD_NAME, false, VL_FIELD_NAME, -1, ""},
        {VL_FIELD_PORT, false, VL_FIELD_PORT, -1, ""},
        {VL_FIELD_HOST, true, -1, VL_FIELD_HOST, ""},
        {VL_FIELD_PORT, true, -1, VL_FIELD_PORT, ""},
        {VL_FIELD_NAME, true, -1, -1, "Type the name on a keyboard"},
    };
    for (const Case &c : cases) {
        SetUp();
        vl.page = VL_PAGE_ONLINE;
        vl_widget field = make_widget("a_field", kTextField);
        field.index = c.field;
        show(field);
        vl.activated_by_pad = c.by_pad;
        activate(0);
        // Cleared at once so that the pad flag does not carry into the next case or test.
        vl.activated_by_pad = false;
        EXPECT_EQ(vl.editing_field, c.editing) << c.field << (c.by_pad ? " by pad" : " by keyboard");
        EXPECT_EQ(vl.keypad_field, c.keypad) << c.field;
        EXPECT_STREQ(vl.note, c.note) << c.field;
        if (c.keypad >= 0) {
            EXPECT_STREQ(vl.keypad_backup, vl.fields[c.keypad]);
        }
    }
}

// Pressing the name field while the port is being typed must commit "6001", save, and move editing
// to the name.
TEST_F(Activation, PressingAnotherFieldCommitsTheOneBeingTyped) {
    vl.page = VL_PAGE_ONLINE;
    vl.editing_field = VL_FIELD_PORT;
    std::snprintf(vl.fields[VL_FIELD_PORT], sizeof vl.fields[0], "%s", "6001");
    vl_widget name = make_widget("online_name", kTextField);
    name.index = VL_FIELD_NAME;
    show(name);
    activate(0);
    EXPECT_EQ(vl.settings.port, 6001);
    EXPECT_EQ(vl.editing_field, VL_FIELD_NAME);
    EXPECT_TRUE(file_written());
}

// Digits are appended ("500" with 7 gives "5007") but not past 65535, a dot is refused in the port
// yet accepted in the host, del drops the last character, clr empties, and an unknown key leaves
// the text alone.
TEST_F(Activation, KeypadKeysEditItsField) {
    struct Case {
        int32_t field;
        const char *start;
        const char *key;
        const char *expected;
    } cases[] = {
        {VL_FIELD_PORT, "500", "kp_7", "5007"},
        {VL_FIELD_PORT, "65535", "kp_1", "65535"},
        {VL_FIELD_PORT, "50", "kp_dot", "50"},
        {VL_FIELD_HOST, "10", "kp_dot", "10."},
        {VL_FIELD_HOST, "10.0", "kp_del", "10."},
        {VL_FIELD_HOST, "10.0", "kp_clr", ""},
        {VL_FIELD_HOST, "10.0", "kp_other", "10.0"},
    };
    for (const Case &c : cases) {
        SetUp();
        vl.page = VL_PAGE_ONLINE;
        vl.keypad_field = c.field;
        std::snprintf(vl.fields[c.field], sizeof vl.fields[0], "%s", c.start);
        press(c.key);
        EXPECT_STREQ(vl.fields[c.field], c.expected) << c.key << " on " << c.start;
        EXPECT_EQ(vl.keypad_field, c.field) << c.key;
    }
    // With the keypad closed its keys do nothing.
    SetUp();
    std::snprintf(vl.fields[VL_FIELD_PORT], sizeof vl.fields[0], "%s", "1");
    press("kp_2");
    EXPECT_STREQ(vl.fields[VL_FIELD_PORT], "1");
}

// ---- Through the running window ----

struct PressScript {
    int32_t start_page;
    int32_t state;
    int32_t rom_ok;
    // -1 leaves host.online unset, so the run gets no lobby record at all.
    int32_t lobby_state;        // -1: no online callback
    std::vector<int32_t> slots;
    const char *ini;            // written before the run
    // Press n happens at poll n + 1, e.g. two presses use polls 2 and 3.
    std::vector<const char *> presses;  // one per poll, from the second poll on
    int32_t code;
    const char *line;           // a line the file holds when vl_run returns
};

// Presses each widget in turn with Return; a missing or disabled widget ends the run
// with SDL_QUIT and is reported. The online record first arrives with the first poll,
// after its status call, so pressing starts at the second.
int32_t run_presses(const PressScript &r, const std::string &ini, std::string *problem) {
    vl_set_start_page(static_cast<uint32_t>(r.start_page));
    vt::Host host;
    host.status = [&](vl_status &status, int call) {
        status.state = r.state;
        status.rom_ok = r.rom_ok;
        std::snprintf(status.rom_path, sizeof status.rom_path, "%s", "/roms/game.gba");
        // Poll numbers start at 1: poll 2 takes presses[0], and any poll past presses.size() + 1
        // only reports status.
        if (call < 2 || call > static_cast<int>(r.presses.size()) + 1) return;
        const char *id = r.presses[call - 2];
        // Checked first so that a disabled or missing widget fails the run with a reason instead
        // of a silent Return that does nothing.
        if (!vl_test_enabled(id)) {
            *problem = std::string("not pressable: ") + id + " on page " + vl_test_page();
            vt::push_quit();
            return;
        }
        // The widget is pressed through the same Return key path a player uses, not by calling
        // activate.
        vl_test_set_focus(id);
        vt::push_key(SDLK_RETURN);
    };
    if (r.lobby_state >= 0) {
        // Fills the lobby state and at most four slot states, with the local player in slot 0.
        host.online = [&](vl_online_status &online, int) {
            online.lobby_state = r.lobby_state;
            online.local_slot = 0;
            for (size_t i = 0; i < r.slots.size() && i < 4; ++i) online.slot_state[i] = r.slots[i];
        };
    }
    // A cap on polls so that a run that never exits ends as a timeout.
    host.max_calls = 200;
    const int32_t code = vt::run_host(ini, host);
    // Set back to 0 so that the start page does not carry into later runs.
    vl_set_start_page(0);
    if (host.timed_out) *problem = "timed out";
    return code;
}

// Each row: start page, status state, rom_ok, lobby state, slot states, file written before the
// run, presses, expected exit code, and a line the saved file must hold; the third row expects 1
// with rom_ok 0.
TEST(ActivationRun, EveryExitCodeFromItsPage) {
    const PressScript runs[] = {
        {0, 3, 1, -1, {}, "", {"quit"}, 0, "mode=off"},
        {0, 3, 1, -1, {}, "", {"play"}, 1, "scale=3"},
        {0, 3, 0, -1, {}, "", {"play"}, 1, "scale=3"},  // reads "SELECT ROM" yet plays
        {0, 0, 0, -1, {}, "", {"play"}, 2, "scale=3"},
        {0, 0, 0, -1, {}, "", {"selectrom"}, 2, "scale=3"},
        {0, 3, 1, -1, {}, "", {"settings", "save_open"}, 3, "scale=3"},
        {4, 3, 1, -1, {}, "", {"save_export"}, 4, "scale=3"},
        {4, 3, 1, -1, {}, "", {"save_import", "confirm_yes"}, 5, "scale=3"},
        {0, 3, 1, 0, {}, "", {"online", "online_host"}, 6, "mode=host"},
        {3, 3, 1, 0, {}, "[link]\r\nhost=10.0.0.9\r\n", {"role_join", "online_join"}, 7, "mode=join"},
        {3, 3, 1, 1, {3, 2}, "[link]\r\nmode=host\r\n", {"online_leave"}, 8, "mode=off"},
        {3, 3, 1, 1, {3, 3}, "[link]\r\nmode=host\r\n", {"online_start"}, 9, "mode=host"},
        {3, 3, 1, 3, {3, 2}, "[link]\r\nmode=join\r\n", {"online_ready"}, 10, "mode=join"},
    };
    for (const PressScript &r : runs) {
        vt::TempDir dir;
        const std::string ini = dir.file("vorla.ini");
        // An empty entry means no file exists before the run.
        if (r.ini[0]) vt::write_file(ini, r.ini);
        std::string problem;
        const int32_t code = run_presses(r, ini, &problem);
        const std::string last = r.presses.back();
        EXPECT_EQ(problem, "") << last;
        EXPECT_EQ(code, r.code) << last << " from page " << r.start_page;
        // The line is searched between CRLF pairs, so "mode=host" must be a whole line rather than
        // the start of a longer one.
        EXPECT_NE(vt::read_file(ini).find(std::string("\r\n") + r.line + "\r\n"), std::string::npos)
            << last << " should leave " << r.line;
    }
}

// Return at the second poll presses whatever the dialog focused, which is expected to be
// "confirm_no", leaving the dialog shut and the page at settings.
TEST(ActivationRun, ImportDialogThenReturnSaysNo) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vl_set_start_page(4);
    std::string focus_in_dialog, page_after;
    int32_t confirm_after = -1;
    vt::Host host;
    host.status = [&](vl_status &status, int call) {
        status.state = 3;
        status.rom_ok = 1;
        std::snprintf(status.rom_path, sizeof status.rom_path, "%s", "/roms/game.gba");
        // At the first poll the dialog is opened by focusing "save_import" and pressing Return.
        if (call == 1) {
            vl_test_set_focus("save_import");
            vt::push_key(SDLK_RETURN);
        } else if (call == 2) {
            focus_in_dialog = vl_test_focus();
            vt::push_key(SDLK_RETURN);
        } else if (call == 3) {
            // Read at the third poll, after the second Return has been handled.
            confirm_after = vl_test_confirm();
            page_after = vl_test_page();
            vt::push_quit();
        }
    };
    EXPECT_EQ(vt::run_host(ini, host), 0);
    vl_set_start_page(0);
    EXPECT_FALSE(host.timed_out);
    EXPECT_EQ(focus_in_dialog, "confirm_no");
    EXPECT_EQ(confirm_after, 0);
    EXPECT_EQ(page_after, "settings");
}

// Choosing the scale already in use must still save and size the window back, here from 700x500 to
// 960x600.
TEST(ActivationRun, SizeOfTheCurrentScaleStillWritesAndReappliesTheWindow) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[video]\r\nscale=3\r\n");
    vl_set_start_page(4);
    int32_t w = 0, h = 0;
    bool rewritten = false;
    vt::Host host;
    host.status = [&](vl_status &, int call) {
        if (call == 1) {
            // Shrink the window behind the launcher's back, and take the file away.
            SDL_SetWindowSize(SDL_GetWindowFromID(vl_test_window_id()), 700, 500);
            std::remove(ini.c_str());
            vl_test_set_focus("size3");
            vt::push_key(SDLK_RETURN);
        } else if (call == 2) {
            rewritten = vt::file_exists(ini);
            // The null third argument skips the value not needed here.
            vl_test_video(&w, &h, nullptr);
            vt::push_quit();
        }
    };
    EXPECT_EQ(vt::run_host(ini, host), 0);
    vl_set_start_page(0);
    EXPECT_TRUE(rewritten);
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 600);
}

} // namespace
