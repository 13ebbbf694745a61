// The three text fields of the online page: what each accepts, deleting, committing to
// the settings file, keyboard editing and the on-screen keypad.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/state.h"
#include "screens/fields.h"
#include "test_support.h"

namespace {

// Fixture for direct calls on the shared global vl: each test gets its own temporary settings path
// and starts with empty fields and with neither editing nor the keypad active.
class Fields : public ::testing::Test {
protected:
    // A fresh temporary directory for each test, so files written by one test never reach the
    // next.
    vt::TempDir dir;

    // vl is global and outlives each test, so every field a test may read is reset here rather
    // than trusted from the last test.
    void SetUp() override {
        // Settings writes now go to the temporary directory; commit_fields and the keypad tests
        // check this path to see whether anything was written.
        std::snprintf(vl.settings_path, sizeof vl.settings_path, "%s", ini_path().c_str());
        // The defaults give the values the expectations rely on, such as port 47900 and host
        // 127.0.0.1.
        default_settings(&vl.settings);
        for (auto &field : vl.fields) field[0] = '\0';
        // -1 is the "none" value for both indices; end_editing and close_keypad do nothing while
        // their index is -1.
        vl.editing_field = -1;
        vl.keypad_field = -1;
        vl.refocus_id[0] = '\0';
    }

    std::string ini_path() const { return dir.file("vorla.ini"); }
    std::string ini() const { return vt::read_file(ini_path()); }
    // Writes straight into the buffer, bypassing the filtering, so a case can start from any text;
    // snprintf still cuts it to the buffer size.
    static void set_field(int32_t f, const char *text) {
        std::snprintf(vl.fields[f], sizeof vl.fields[f], "%s", text);
    }
};

// Byte limits traced from the cases: the name holds 15 bytes (20 pasted letters keep the first
// 15), the host 45 and the port 5 digits. A 14-byte name refuses a two-byte letter (14+2 > 15) but
// still takes the next one-byte letter, after which it is full.
TEST_F(Fields, InsertTextKeepsOnlyWhatEachFieldAccepts) {
    struct Case {
        const char *what;
        int32_t field;
        const char *start;
        std::vector<const char *> typed;
        const char *expected;
    } cases[] = {
        {"Latin-1 letters in the name", VL_FIELD_NAME, "", {"Jos\xC3\xA9 \xC3\x91"}, "Jos\xC3\xA9 \xC3\x91"},
        {"same text in the host address", VL_FIELD_HOST, "", {"Jos\xC3\xA9 \xC3\x91"}, "Jos"},
        {"name punctuation", VL_FIELD_NAME, "", {"a-b.c_d 9"}, "a-b.c_d 9"},
        {"name refuses other ASCII", VL_FIELD_NAME, "", {"a:b/c@d;e"}, "abcde"},
        {"host punctuation", VL_FIELD_HOST, "", {"fd00::1.x-y_z"}, "fd00::1.x-y_z"},
        {"host refuses space and slash", VL_FIELD_HOST, "", {"a b/c"}, "abc"},
        {"port takes digits only", VL_FIELD_PORT, "", {"4a7-9.0 0"}, "47900"},
        {"multiplication, division and euro signs", VL_FIELD_NAME, "a", {"\xC3\x97", "\xC3\xB7", "\xE2\x82\xAC"}, "a"},
        {"Latin-1 non-letters", VL_FIELD_NAME, "", {"\xC2\xA9\xC2\xBF"}, ""},
        {"cut three-byte lead then a letter", VL_FIELD_NAME, "", {"\xE2\x82" "A"}, "A"},
        {"four-byte character", VL_FIELD_NAME, "", {"\xF0\x9F\x98\x80" "b"}, "b"},
        {"two-byte lead without continuation", VL_FIELD_NAME, "", {"\xC3" "x"}, "x"},
        {"overlong lead and stray continuation", VL_FIELD_NAME, "", {"\xC0\x80y\xA9"}, "y"},
        {"control characters and DEL", VL_FIELD_NAME, "", {"a\tb\x7F" "c\n"}, "abc"},
        {"port stops at five digits", VL_FIELD_PORT, "", {"65535", "1"}, "65535"},
        {"port can hold a number too large", VL_FIELD_PORT, "", {"70000"}, "70000"},
        {"twenty letters pasted into the name", VL_FIELD_NAME, "", {"ABCDEFGHIJKLMNOPQRST"}, "ABCDEFGHIJKLMNO"},
        {"14-byte name refuses a two-byte letter", VL_FIELD_NAME, "ABCDEFGHIJKLMN", {"\xC3\xA9"}, "ABCDEFGHIJKLMN"},
        {"14-byte name takes one ASCII letter", VL_FIELD_NAME, "ABCDEFGHIJKLMN", {"\xC3\xA9xy"}, "ABCDEFGHIJKLMNx"},
        {"13-byte name takes a two-byte letter", VL_FIELD_NAME, "ABCDEFGHIJKLM", {"\xC3\xA9"}, "ABCDEFGHIJKLM\xC3\xA9"},
        {"host address stops at 45 bytes", VL_FIELD_HOST, "", {"0123456789012345678901234567890123456789abcdefghij"},
         "0123456789012345678901234567890123456789abcde"},
    };
    // Only the case's own field is reset and checked; the other fields keep text from earlier
    // cases, which is harmless because they are never read here.
    for (const Case &c : cases) {
        set_field(c.field, c.start);
        // Each piece is a separate call, so limits must hold across calls: "65535" then "1" shows
        // the fifth digit is the last one the port accepts.
        for (const char *piece : c.typed) insert_text(c.field, piece);
        EXPECT_STREQ(vl.fields[c.field], c.expected) << c.what;
    }
}

TEST_F(Fields, InsertCharFollowsTheSameRules) {
    // The port refuses '.', while the host accepts it.
    insert_char(VL_FIELD_HOST, '.');
    insert_char(VL_FIELD_PORT, '.');
    insert_char(VL_FIELD_PORT, '7');
    EXPECT_STREQ(vl.fields[VL_FIELD_HOST], ".");
    EXPECT_STREQ(vl.fields[VL_FIELD_PORT], "7");
    // A code point above ASCII is stored as UTF-8, never as one raw byte.
    insert_char(VL_FIELD_NAME, 0xE9);
    insert_char(VL_FIELD_NAME, 0xD7);
    insert_char(VL_FIELD_HOST, 0xE9);
    EXPECT_STREQ(vl.fields[VL_FIELD_NAME], "\xC3\xA9");
    EXPECT_STREQ(vl.fields[VL_FIELD_HOST], ".");
    // Field numbers outside 0..2 are ignored rather than written past the array.
    insert_char(3, 'a');
    insert_char(-1, 'a');
    insert_text(7, "abc");
    delete_last_char(5);
}

// Deleting must drop every byte of a multi-byte character, never leave a dangling lead byte; an
// empty field stays empty.
TEST_F(Fields, DeleteRemovesTheWholeLastCharacter) {
    struct Case {
        const char *start;
        const char *expected;
    } cases[] = {
        {"a\xC3\xA9", "a"},
        {"\xC3\xA9", ""},
        {"ab", "a"},
        {"a", ""},
        {"", ""},
        {"\xC3\xA9\xC3\xA9", "\xC3\xA9"},
    };
    for (const Case &c : cases) {
        set_field(VL_FIELD_NAME, c.start);
        delete_last_char(VL_FIELD_NAME);
        EXPECT_STREQ(vl.fields[VL_FIELD_NAME], c.expected) << "from \"" << c.start << "\"";
    }
}

TEST_F(Fields, FillTakesNameHostAndPortFromTheSettings) {
    std::snprintf(vl.settings.name, sizeof vl.settings.name, "%s", "Ann");
    std::snprintf(vl.settings.host, sizeof vl.settings.host, "%s", "10.0.0.2");
    // The port is an int in the settings and must come back as decimal text in its field.
    vl.settings.port = 5000;
    fill_fields_from_settings();
    EXPECT_STREQ(vl.fields[VL_FIELD_NAME], "Ann");
    EXPECT_STREQ(vl.fields[VL_FIELD_HOST], "10.0.0.2");
    EXPECT_STREQ(vl.fields[VL_FIELD_PORT], "5000");
}

// Commit rules traced from the table: an empty name is stored as Player, an empty host keeps the
// old one, and a port outside 1..65535 or empty keeps 47900.
TEST_F(Fields, CommitStoresValidTextsAndWritesTheFile) {
    struct Case {
        const char *what;
        const char *name, *host, *port;
        const char *stored_name, *stored_host;
        int32_t stored_port;
    } cases[] = {
        {"all valid", "Ann", "10.0.0.2", "5000", "Ann", "10.0.0.2", 5000},
        {"empty name reads Player", "", "h", "1", "Player", "h", 1},
        {"empty host keeps the old one", "Bo", "", "65535", "Bo", "127.0.0.1", 65535},
        {"port too large kept out", "Bo", "h", "70000", "Bo", "h", 47900},
        {"port zero kept out", "Bo", "h", "0", "Bo", "h", 47900},
        {"empty port kept out", "Bo", "h", "", "Bo", "h", 47900},
        {"longest name", "ABCDEFGHIJKLMNO", "h", "8", "ABCDEFGHIJKLMNO", "h", 8},
    };
    for (const Case &c : cases) {
        // Settings are reset for each case, so the "kept" values are always the defaults rather
        // than those of the case before.
        default_settings(&vl.settings);
        // Deleting the file first means the search below can only succeed if this commit wrote it.
        std::remove(ini_path().c_str());
        set_field(VL_FIELD_NAME, c.name);
        set_field(VL_FIELD_HOST, c.host);
        set_field(VL_FIELD_PORT, c.port);
        commit_fields();
        EXPECT_STREQ(vl.settings.name, c.stored_name) << c.what;
        EXPECT_STREQ(vl.settings.host, c.stored_host) << c.what;
        EXPECT_EQ(vl.settings.port, c.stored_port) << c.what;
        // The fields themselves are left as typed.
        EXPECT_STREQ(vl.fields[VL_FIELD_NAME], c.name) << c.what;
        // Only name and port are checked as typed: an empty name stays empty here while Player
        // goes into the settings.
        EXPECT_STREQ(vl.fields[VL_FIELD_PORT], c.port) << c.what;
        const std::string file = ini();
        // Anchoring on CRLF on both sides matches a whole line, so port=5000 is not found inside
        // port=50001, and the key is never on the file's first line.
        EXPECT_NE(file.find(std::string("\r\nname=") + c.stored_name + "\r\n"), std::string::npos) << c.what;
        EXPECT_NE(file.find("\r\nport=" + std::to_string(c.stored_port) + "\r\n"), std::string::npos) << c.what;
    }
}

TEST_F(Fields, EndEditingCommitsOnlyWhileAFieldIsTyped) {
    set_field(VL_FIELD_PORT, "5000");
    // editing_field is still -1 from SetUp, so this call must neither write the file nor change
    // the port.
    end_editing();
    EXPECT_FALSE(vt::file_exists(ini_path()));
    EXPECT_EQ(vl.settings.port, 47900);

    // With a field marked as being edited, the same call commits the typed 5000, writes it and
    // clears the mark.
    vl.editing_field = VL_FIELD_PORT;
    end_editing();
    EXPECT_EQ(vl.editing_field, -1);
    EXPECT_EQ(vl.settings.port, 5000);
    EXPECT_NE(ini().find("\r\nport=5000\r\n"), std::string::npos);
}

TEST_F(Fields, CloseKeypadRestoresOrKeepsAndNamesTheFieldToFocus) {
    // Cancel: the text before the keypad opened comes back; nothing is committed.
    set_field(VL_FIELD_PORT, "50001");
    // keypad_backup holds the text from before the keypad opened; cancel copies it back over the
    // edited 50001.
    std::snprintf(vl.keypad_backup, sizeof vl.keypad_backup, "%s", "5000");
    vl.keypad_field = VL_FIELD_PORT;
    close_keypad(false);
    EXPECT_STREQ(vl.fields[VL_FIELD_PORT], "5000");
    EXPECT_EQ(vl.keypad_field, -1);
    // refocus_id names the widget that gets focus back, one id per field.
    EXPECT_STREQ(vl.refocus_id, "online_port");
    EXPECT_EQ(vl.settings.port, 47900);
    EXPECT_FALSE(vt::file_exists(ini_path()));

    // OK on the host address: committed and written.
    set_field(VL_FIELD_HOST, "10.1.1.1");
    std::snprintf(vl.keypad_backup, sizeof vl.keypad_backup, "%s", "10.");
    vl.keypad_field = VL_FIELD_HOST;
    close_keypad(true);
    EXPECT_STREQ(vl.fields[VL_FIELD_HOST], "10.1.1.1");
    EXPECT_STREQ(vl.settings.host, "10.1.1.1");
    EXPECT_STREQ(vl.refocus_id, "online_addr");
    EXPECT_NE(ini().find("\r\nhost=10.1.1.1\r\n"), std::string::npos);

    // Closed already: nothing at all.
    vl.refocus_id[0] = '\0';
    close_keypad(false);
    EXPECT_STREQ(vl.refocus_id, "");
}

// ---- Through the running window ----

void press(const char *id) {
    // Focus is set directly, then Return activates the focused widget as a key press would.
    vl_test_set_focus(id);
    vt::push_key(SDLK_RETURN);
}

void push_pad_a() {
    // Zero-initialised so every event field not set below is clear before the button-down is
    // pushed.
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    event.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
}

void pad_press(const char *id) {
    vl_test_set_focus(id);
    push_pad_a();
}

TEST(FieldsRun, TypingAndPastingIntoTheNameReachTheFile) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[link]\r\nname=Bob\r\n");
    // The run opens on the page numbered 3; each test sets it back to 0 after its run so later
    // runs open where they expect.
    vl_set_start_page(3);
    std::string typed, pasted, host_typed;
    int32_t editing = -2;
    vt::Host host;
    // The host calls this with an increasing call count; events pushed in one call are handled
    // before the next, so each case reads the result of the previous one.
    host.status = [&](vl_status &, int call) {
        switch (call) {
        case 1:
            press("online_name");
            // Three backspaces clear "Bob", loaded from the file at start-up.
            for (int k = 0; k < 3; ++k) vt::push_key(SDLK_BACKSPACE);
            vt::push_text("Jos\xC3\xA9 \xC3\x91");
            break;
        case 2:
            editing = vl_test_editing();
            typed = vl_test_field(0);
            // Six backspaces remove the six characters typed above, eight bytes in all, since
            // deletion drops whole characters.
            for (int k = 0; k < 6; ++k) vt::push_key(SDLK_BACKSPACE, 0, k > 0);
            SDL_SetClipboardText("ABCDEFGHIJKLMNOPQRST");
            // Ctrl+V pastes the 20 letters, which are cut to the name's 15, and Return then
            // commits them.
            vt::push_key(SDLK_v, KMOD_LCTRL);
            vt::push_key(SDLK_RETURN);
            break;
        case 3:
            pasted = vl_test_field(0);
            press("online_addr");
            for (int k = 0; k < 9; ++k) vt::push_key(SDLK_BACKSPACE, 0, k > 0);
            vt::push_text("Jos\xC3\xA9 \xC3\x91");
            break;
        case 4:
            host_typed = vl_test_field(1);
            // Escape ends this edit; the file check below expects host=Jos, so the text is still
            // committed.
            vt::push_key(SDLK_ESCAPE);
            break;
        case 5:
            vt::push_quit();
            break;
        }
    };
    EXPECT_EQ(vt::run_host(ini, host), 0);
    vl_set_start_page(0);
    EXPECT_FALSE(host.timed_out);
    EXPECT_EQ(editing, VL_FIELD_NAME);
    EXPECT_EQ(typed, "Jos\xC3\xA9 \xC3\x91");
    // Eight bytes confirms each non-ASCII letter is stored as two UTF-8 bytes.
    EXPECT_EQ(typed.size(), 8u);
    EXPECT_EQ(pasted, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(host_typed, "Jos");
    const std::string file = vt::read_file(ini);
    EXPECT_NE(file.find("\r\nname=ABCDEFGHIJKLMNO\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nhost=Jos\r\n"), std::string::npos);
}

TEST(FieldsRun, KeypadCancelRestoresThePortAndRefocusesIt) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[link]\r\nport=5000\r\n");
    vl_set_start_page(3);
    int32_t keypad_open = -2, keypad_after = -2;
    std::string focus_open, field_open, field_after, focus_after;
    vt::Host host;
    host.status = [&](vl_status &, int call) {
        switch (call) {
        case 1:
            // Pressing the port with the pad's A button opens the keypad, which takes focus on
            // kp_5 as checked below.
            pad_press("online_port");
            break;
        case 2:
            keypad_open = vl_test_keypad();
            focus_open = vl_test_focus();
            // kp_1 appends a digit, turning 5000 into 50001.
            pad_press("kp_1");
            break;
        case 3:
            field_open = vl_test_field(2);
            // Cancel must bring back 5000 and return focus to the port field without committing.
            pad_press("kp_cancel");
            break;
        case 4:
            keypad_after = vl_test_keypad();
            field_after = vl_test_field(2);
            focus_after = vl_test_focus();
            vt::push_quit();
            break;
        }
    };
    EXPECT_EQ(vt::run_host(ini, host), 0);
    vl_set_start_page(0);
    EXPECT_EQ(keypad_open, VL_FIELD_PORT);
    EXPECT_EQ(focus_open, "kp_5");
    EXPECT_EQ(field_open, "50001");
    EXPECT_EQ(keypad_after, -1);
    EXPECT_EQ(field_after, "5000");
    EXPECT_EQ(focus_after, "online_port");
    EXPECT_NE(vt::read_file(ini).find("\r\nport=5000\r\n"), std::string::npos);
}

TEST(FieldsRun, KeypadOkWithAnInvalidPortKeepsTheStoredPort) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[link]\r\nport=7000\r\n");
    vl_set_start_page(3);
    std::string field_after, focus_after;
    bool file_after_ok = false;
    vt::Host host;
    host.status = [&](vl_status &, int call) {
        switch (call) {
        case 1:
            // The file is deleted after start-up has read port=7000, so its existence later proves
            // the keypad's OK wrote it.
            std::remove(ini.c_str());
            pad_press("online_port");
            break;
        case 2:
            // 7000 followed by 0 gives 70000, which is above 65535.
            pad_press("kp_0");
            break;
        case 3:
            pad_press("kp_ok");
            break;
        case 4:
            field_after = vl_test_field(2);
            focus_after = vl_test_focus();
            // OK commits, so the file is back before the run ends.
            file_after_ok = vt::file_exists(ini);
            vt::push_quit();
            break;
        }
    };
    EXPECT_EQ(vt::run_host(ini, host), 0);
    vl_set_start_page(0);
    // The field keeps the invalid 70000 as typed, while the rewritten file keeps the stored 7000.
    EXPECT_EQ(field_after, "70000");
    EXPECT_EQ(focus_after, "online_port");
    EXPECT_TRUE(file_after_ok);
    EXPECT_NE(vt::read_file(ini).find("\r\nport=7000\r\n"), std::string::npos);
}

TEST(FieldsRun, AnEmptiedNameIsStoredAsPlayerWhileTheFieldStaysEmpty) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[link]\r\nname=Al\r\n");
    vl_set_start_page(3);
    std::string field_after;
    vt::Host host;
    host.status = [&](vl_status &, int call) {
        if (call == 1) {
            press("online_name");
            // Two backspaces clear "Al", and Tab then ends the edit, which commits.
            vt::push_key(SDLK_BACKSPACE);
            vt::push_key(SDLK_BACKSPACE, 0, true);
            vt::push_key(SDLK_TAB);
        } else if (call == 2) {
            field_after = vl_test_field(0);
            vt::push_quit();
        }
    };
    EXPECT_EQ(vt::run_host(ini, host), 0);
    vl_set_start_page(0);
    EXPECT_EQ(field_after, "");
    // The empty name is written as Player, yet the field stays empty.
    EXPECT_NE(vt::read_file(ini).find("\r\nname=Player\r\n"), std::string::npos);
}

// Text input (and with it an input method's composition window) is on exactly while a
// field is typed into or the keypad is open, whatever came before in the run.
TEST(FieldsRun, TextInputIsOnExactlyWhileTextCanBeTyped) {
    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[link]\r\nport=5000\r\n");
    std::vector<std::string> seen;
    // Records whether text input is active at each point, so the order and values can be compared
    // in one check.
    auto note = [&](const char *when) {
        seen.push_back(std::string(when) + " " + (SDL_IsTextInputActive() ? "on" : "off"));
    };
    vt::Host main_page;
    main_page.status = [&](vl_status &, int call) {
        // Call 0 comes before any events are handled, showing text input is off from start-up.
        if (call == 0) note("main page at start-up");
        if (call == 2) {
            note("main page");
            vt::push_quit();
        }
    };
    // A first run on the main page comes before the online run, to show the state does not leak
    // from a run that came before.
    EXPECT_EQ(vt::run_host(ini, main_page), 0);

    vl_set_start_page(VL_PAGE_ONLINE);
    std::string port_after;
    vt::Host online;
    online.status = [&](vl_status &, int call) {
        switch (call) {
        case 1:
            note("online page");
            press("online_name");
            break;
        case 2:
            note("editing the name");
            // Return ends editing the name, so text input must go off in the next call.
            vt::push_key(SDLK_RETURN);
            break;
        case 3:
            note("after editing");
            pad_press("online_port");
            break;
        case 4:
            note("keypad after an editing ended");
            // With the keypad open, this text is appended to the port: 5000 becomes 50007.
            vt::push_text("7");  // keyboard text goes into the keypad's field
            break;
        case 5:
            port_after = vl_test_field(VL_FIELD_PORT);
            pad_press("kp_ok");
            break;
        case 6:
            note("keypad closed");
            vt::push_quit();
            break;
        }
    };
    EXPECT_EQ(vt::run_host(ini, online), 0);
    // Resets the start page so later runs start on the main page again.
    vl_set_start_page(VL_PAGE_MAIN);
    EXPECT_EQ(seen, (std::vector<std::string>{"main page at start-up off", "main page off", "online page off",
                                              "editing the name on", "after editing off",
                                              "keypad after an editing ended on", "keypad closed off"}));
    EXPECT_EQ(port_after, "50007");
}

} // namespace
