// The keyboard and controller pages: prompt lines, the stick view and its dot.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "../ui/draw/palette.h"
#include "page_probe.h"

namespace {

// Finds logged text whose x centres it in a 960-pixel-wide frame, (960 - width) / 2; a
// 200-pixel-wide line is looked up at x 380.
const probe::Logged *find_centred(const std::vector<probe::Logged> &log, int32_t font, const char *text, int32_t y) {
    return probe::find_text(log, font, text, (960 - text_width(font, text)) / 2, y);
}

// Capture -1 shows the idle prompt in col_ink. A slot index names that slot in the prompt, drawn
// in col_accent: 7 is Down, 0 is A, 5 is Select and 9 is Right. The timed hint appears only on
// page 2 when a pad is present.
TEST(InputPage, PromptLinesWithAndWithoutCapture) {
    // A controller capture ends by itself after a while, and says so, unless there is no
    // controller: then it waits for one.
    constexpr const char *kTimedHint = "Esc cancels  -  or wait 5 seconds";
    // Page 1 is the keyboard page and page 2 the controller page; pad 1 fakes a connected
    // controller and 0 an absent one.
    struct Case {
        int32_t page, capture, pad;
        const char *line1;
        uint32_t colour1;
        const char *line2;
    } cases[] = {
        {1, -1, 1, "Click a button to remap it", col_ink,
         "Reserved: Esc, F11, F1  -  keys are bound by position (A = X, B = Z)"},
        {2, -1, 1, "Click a button to remap it", col_ink, "Buttons are bound by position on your controller"},
        {1, 7, 1, "Press a key for Down...", col_accent, "Esc cancels"},
        {2, 0, 1, "Press a button for A...", col_accent, kTimedHint},
        {1, 5, 0, "Press a key for Select...", col_accent, "Esc cancels"},
        {2, 9, 1, "Press a button for Right...", col_accent, kTimedHint},
        {2, 9, 0, "Press a button for Right...", col_accent, "Esc cancels"},
    };
    for (const Case &c : cases) {
        // The trace names the line and the pad state, because several cases share line1.
        SCOPED_TRACE(std::string(c.line1) + (c.pad ? " with a pad" : " without a pad"));
        probe::PageRun run;
        run.page = c.page;
        // The lambdas capture c by reference, which holds because each run ends inside this loop
        // pass.
        run.prepare = [&] {
            vl.capture = c.capture;
            vl_test_fake_pad(c.pad, 0, 0);
        };
        run.check = [&] {
            const auto log = probe::logged_texts();
            const auto frame = vt::snapshot();
            // The first line is in font 4 at y 440 and the second in font 1 at y 464; both are
            // centred.
            const probe::Logged *first = find_centred(log, 4, c.line1, 440);
            const probe::Logged *second = find_centred(log, 1, c.line2, 464);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            EXPECT_TRUE(probe::shows(frame, first, 4, c.line1, c.colour1));
            // The second line is always col_ink_soft, whatever the capture state.
            EXPECT_TRUE(probe::shows(frame, second, 1, c.line2, col_ink_soft));
        };
        probe::run_page(run);
    }
}

// Page 1 must not show the stick captions, the deadzone value or the outer circle; page 2 must
// show all of them.
TEST(InputPage, StickCaptionsOnlyOnTheControllerPage) {
    for (int32_t page : {1, 2}) {
        SCOPED_TRACE(page);
        probe::PageRun run;
        run.page = page;
        run.prepare = [] { vl.settings.deadzone = 8000; };
        run.check = [&] {
            const auto log = probe::logged_texts();
            const bool shown = page == 2;
            EXPECT_EQ(probe::find_text(log, 3, "Left stick as D-pad", 82, 505) != nullptr, shown);
            EXPECT_EQ(probe::find_text(log, 3, "Deadzone", 320, 505) != nullptr, shown);
            // The deadzone setting is printed as plain digits, in font 2 at (626, 507).
            EXPECT_EQ(probe::shows_text(vt::snapshot(), 2, "8000", 626, 507, col_ink_soft), shown);
            // The outer circle touches (908, 508) on the controller page only.
            EXPECT_EQ(vt::pixel(vt::snapshot(), 908, 508) == vt::argb(col_well_edge), shown);
        };
        probe::run_page(run);
    }
}

TEST(InputPage, NoControllerShowsOnlyTheCaptionBesideTheCircle) {
    // fake_pad 0 counts as absent even when a real controller happens to be open.
    probe::PageRun run;
    run.page = 2;
    run.prepare = [] {
        vl.settings.deadzone = 8000;
        vl_test_fake_pad(0, 0, 0);
    };
    run.check = [] {
        const auto log = probe::logged_texts();
        const auto frame = vt::snapshot();
        // The caption is looked up with find_right at (838, 502), to the left of the circle.
        const probe::Logged *t = probe::find_right(log, 0, "NO CONTROLLER", 838, 502);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(probe::shows(frame, t, 0, "NO CONTROLLER", col_ink_dim));
        // The outer circle is still drawn: (880, 480) lies on it, 28 pixels above a centre at
        // (880, 508).
        EXPECT_EQ(vt::pixel(frame, 880, 480), vt::argb(col_well_edge));
        // Neither the deadzone ring (radius 6) nor the dot.
        EXPECT_EQ(probe::count_colour(frame, 870, 498, 21, 21, col_accent), 0);
        EXPECT_EQ(probe::count_colour(frame, 870, 498, 21, 21, col_ink), 0);
        EXPECT_EQ(probe::count_colour(frame, 870, 498, 21, 21, col_good), 0);
    };
    probe::run_page(run);
}

// The dot is a 7 by 7 square whose top left is the centre (880, 508) plus the axis scaled by 28 /
// 32767, truncated, minus 3. For example, 8000 * 28 / 32767 = 6.8 becomes 6, so x = 880 + 6 - 3 =
// 883. The colour is col_good only when sx² + sy² exceeds deadzone², and col_ink otherwise.
TEST(InputPage, StickDotPositionAndColour) {
    struct Case {
        int32_t sx, sy, deadzone;
        int32_t dot_x, dot_y;
        uint32_t colour;
    } cases[] = {
        {32767, 0, 8000, 905, 505, col_good},
        {0, 0, 8000, 877, 505, col_ink},
        {-32768, -32768, 8000, 849, 477, col_good},
        {8000, 0, 8000, 883, 505, col_ink},  // on the ring: not outside
        {8001, 0, 8000, 883, 505, col_good},
        {5000, 6000, 8000, 881, 510, col_ink},  // 5000² + 6000² < 8000²
        {6000, 6000, 8000, 882, 510, col_good},
        {0, 32767, 0, 877, 533, col_good},
        // An override beyond the axis range reads as the range's end.
        {INT32_MIN, INT32_MAX, 8000, 849, 533, col_good},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " dz " << c.deadzone);
        probe::PageRun run;
        run.page = 2;
        run.prepare = [&] {
            vl.settings.deadzone = c.deadzone;
            vl_test_fake_pad(1, c.sx, c.sy);
        };
        run.check = [&] {
            const auto frame = vt::snapshot();
            // 49 = 7 * 7, so every pixel of the square must be in the expected colour.
            EXPECT_EQ(probe::count_colour(frame, c.dot_x, c.dot_y, 7, 7, c.colour), 49);
            // Nothing of the dot's colour just outside the square on its left and top.
            EXPECT_NE(vt::pixel(frame, c.dot_x - 1, c.dot_y + 3), vt::argb(c.colour));
            EXPECT_NE(vt::pixel(frame, c.dot_x + 3, c.dot_y - 1), vt::argb(c.colour));
            // A fake pad of 1 counts as present, so the absent caption must not be shown.
            EXPECT_EQ(probe::find_right(probe::logged_texts(), 0, "NO CONTROLLER", 838, 502), nullptr);
        };
        probe::run_page(run);
    }
}

TEST(InputPage, RealControllerStickAndTheAbsentOverride) {
    // A virtual controller plugged in during the run: the dot follows its left stick
    // until the override declares the controller absent.
    vt::TempDir dir;
    vl_set_start_page(2);
    SDL_Joystick *joystick = nullptr;
    SDL_JoystickID id = -1;
    bool followed = false, hidden = false;
    vt::Host host;
    host.max_calls = 300;
    host.status = [&](vl_status &, int call) {
        // On the first call the virtual controller is attached and opened, and the deadzone is set
        // before any check runs.
        if (call == 1) {
            vl.settings.deadzone = 8000;
            const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(index, 0) << SDL_GetError();
            joystick = SDL_JoystickOpen(index);
            ASSERT_NE(joystick, nullptr);
            id = SDL_JoystickInstanceID(joystick);
        }
        // The axes are set again on every later call, so the stick stays put until the override
        // hides it.
        if (!joystick || call < 2) return;
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 16000);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -8000);
        if (!followed && call >= 6 && vl.controller) {
            // 16000 * 28 / 32767 = 13, -8000 * 28 / 32767 = -6: outside the deadzone.
            const auto frame = vt::snapshot();
            // With the centre at (880, 508): 880 + 13 - 3 = 890 and 508 - 6 - 3 = 499.
            followed = probe::count_colour(frame, 890, 499, 7, 7, col_good) == 49;
            // Declaring the pad absent happens only after the dot has been seen following the real
            // stick.
            if (followed) vl_test_fake_pad(0, 0, 0);
            return;
        }
        if (followed && !hidden && call >= 10) {
            const auto frame = vt::snapshot();
            hidden = probe::find_right(probe::logged_texts(), 0, "NO CONTROLLER", 838, 502) != nullptr &&
                     probe::count_colour(frame, 890, 499, 7, 7, col_good) == 0;
            // The override hides the controller without dropping the library's handle to it.
            EXPECT_NE(vl.controller, nullptr);
            // Unplugged while SDL still runs; the run then ends.
            SDL_JoystickClose(joystick);
            joystick = nullptr;
            // Detaching takes a device index, so the index whose instance ID matches the opened
            // joystick is searched for.
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
            vt::push_quit();
        }
    };
    vt::run_host(dir.file("vorla.ini"), host);
    // Resets the start page so that later runs open on page 0.
    vl_set_start_page(0);
    EXPECT_TRUE(followed);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(host.timed_out);
}

// The ring radius is deadzone * 28 / 32767, truncated: 16384 gives 14.0 and becomes 14, while 1170
// gives 0.9998 and becomes 0.
TEST(InputPage, DeadzoneRingRadiusFollowsTheSetting) {
    struct Case {
        int32_t deadzone, radius;
    } cases[] = {{8000, 6}, {32767, 28}, {16384, 14}, {1170, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deadzone);
        probe::PageRun run;
        run.page = 2;
        // The dot sits in the bottom right corner, clear of the ring's left and top.
        run.prepare = [&] {
            vl.settings.deadzone = c.deadzone;
            vl_test_fake_pad(1, 32767, 32767);
        };
        run.check = [&] {
            const auto frame = vt::snapshot();
            // A radius of 0 draws exactly one accent pixel, at the centre (880, 508).
            if (c.radius == 0) {
                EXPECT_EQ(vt::pixel(frame, 880, 508), vt::argb(col_accent));
                EXPECT_EQ(probe::count_colour(frame, 870, 498, 21, 21, col_accent), 1);
                return;
            }
            EXPECT_EQ(vt::pixel(frame, 880 - c.radius, 508), vt::argb(col_accent));
            EXPECT_EQ(vt::pixel(frame, 880, 508 - c.radius), vt::argb(col_accent));
            // The ring is one pixel thick on its left edge: the pixels just outside it and just
            // inside it both differ from the accent colour.
            EXPECT_NE(vt::pixel(frame, 880 - c.radius - 1, 508), vt::argb(col_accent));
            EXPECT_NE(vt::pixel(frame, 880 - c.radius + 1, 508), vt::argb(col_accent));
        };
        probe::run_page(run);
    }
}

TEST(InputPage, ConsoleDrawing) {
    probe::PageRun run;
    run.page = 1;
    run.check = [] {
        const auto frame = vt::snapshot();
        // The pixels are sampled on the console drawing of the keyboard page, one for each drawn
        // part.
        EXPECT_EQ(vt::pixel(frame, 161, 300), vt::argb(rgb(52, 55, 106)));   // body edge
        EXPECT_EQ(vt::pixel(frame, 170, 300), vt::argb(rgb(31, 32, 69)));    // face
        EXPECT_EQ(vt::pixel(frame, 381, 260), vt::argb(col_well_edge));      // screen bezel
        EXPECT_EQ(vt::pixel(frame, 390, 210), vt::argb(rgb(12, 12, 28)));    // screen
        EXPECT_EQ(vt::pixel(frame, 160, 164), vt::argb(col_backdrop));       // rounded corner
        const auto log = probe::logged_texts();
        const int32_t w = text_width(6, "GBA");
        // "GBA" is centred in a 200 by 122 box at (380, 200). Its y is half of 122 plus
        // h_height(6), taken from 200, less the font's ascent.
        const int32_t y = 200 + (122 + h_height(6)) / 2 - font_table[6].ascent;
        EXPECT_NE(probe::find_text(log, 6, "GBA", 380 + (200 - w) / 2, y), nullptr);
    };
    probe::run_page(run);
}

} // namespace
