// The launcher window on a second display: a place kept across runs there is judged
// against that display's usable area, not the first display's. It needs a desktop of two
// displays side by side, which the Windows display stage gives it
// (tests/windows/on_two_monitors.sh, with VORLA_EXPECT_DISPLAYS=2); on a desktop of one
// display it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "frame/state.h"
#include "input_steps.h"
#include "test_support.h"

// For the expectations on SDL's own point type, found where gtest looks for them.
static std::ostream &operator<<(std::ostream &out, SDL_Point p) { return out << "(" << p.x << ", " << p.y << ")"; }
static bool operator==(SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; }

namespace {

struct Place {
    SDL_Point position{-1, -1};
    int32_t display = -1;
};

Place place_now() {
    Place p;
    SDL_GetWindowPosition(vl.window, &p.position.x, &p.position.y);
    p.display = SDL_GetWindowDisplayIndex(vl.window);
    return p;
}

// One run: `act` once the page is up, then the window's place a few polls later.
Place run_and_look(const std::string &ini, const std::function<void()> &act = [] {}) {
    Place seen;
    const vt::StepRun run = vt::run_steps(ini, {act, [&] { seen = place_now(); }});
    EXPECT_TRUE(run.timed_out) << "the run ended before its steps";
    return seen;
}

TEST(SecondDisplay, AKeptPlaceOnTheSecondDisplayIsJudgedAgainstItsArea) {
    const char *expected = std::getenv("VORLA_EXPECT_DISPLAYS");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const int displays = SDL_GetNumVideoDisplays();
    SDL_Rect first{}, second{};
    SDL_GetDisplayUsableBounds(0, &first);
    if (displays > 1) SDL_GetDisplayUsableBounds(1, &second);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (expected) {
        ASSERT_EQ(displays, std::atoi(expected)) << "the stage promised this many displays";
    } else if (displays < 2) {
        GTEST_SKIP() << "one display here; the Windows display stage runs this on two";
    }
    // The place on display 1 lies wholly outside display 0's area, so judging it there
    // would move the window.
    ASSERT_GE(second.x, first.x + first.w) << "display 1 is not to the right of display 0";

    vt::TempDir dir;
    const std::string ini = dir.file("vorla.ini");
    vt::write_file(ini, "[video]\r\nscale=1\r\n");
    vl_set_keep_place(1);
    SDL_Point moved_to{};
    const Place closed = run_and_look(ini, [&] {
        vl_borders b{};
        SDL_GetWindowBordersSize(vl.window, &b.top, &b.left, &b.bottom, &b.right);
        moved_to = SDL_Point{second.x + b.left + 13, second.y + b.top + 17};
        SDL_SetWindowPosition(vl.window, moved_to.x, moved_to.y);
    });
    ASSERT_EQ(closed.position, moved_to) << "the driver did not move the window";
    ASSERT_EQ(closed.display, 1);

    const Place reopened = run_and_look(ini);
    vl_set_keep_place(0);
    EXPECT_EQ(reopened.display, 1);
    EXPECT_EQ(reopened.position, closed.position);
}

} // namespace
