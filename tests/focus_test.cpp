// Focus navigation on hand-made widget lists: the weighted directional search, slider
// stepping, Tab cycling, and the slider table with its saves.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame.h"
#include "state.h"
#include "test_support.h"

namespace {

// A hand-made widget given by its centre; left out, the trailing fields make it an enabled button
// with slider_id 0, so {"f", 480, 300, 0} is a disabled button.
struct W {
    const char *id;
    int32_t cx, cy;       // centre; the widget is 20 x 20 around it
    int32_t enabled = 1;
    int32_t kind = kButton;
    int32_t slider_id = 0;
};

void lay_out(const std::vector<W> &list, int32_t focus) {
    vl.widget_count = 0;
    for (const W &w : list) {
        vl_widget &out = vl.widgets[vl.widget_count++];
        // Resets the slot first so fields W does not carry start from zero, not from an earlier
        // layout.
        out = vl_widget{};
        out.id = w.id;
        out.kind = w.kind;
        out.x = w.cx - 10;
        out.y = w.cy - 10;
        out.w = 20;
        out.h = 20;
        out.enabled = w.enabled;
        out.slot = -1;
        out.slider_id = w.slider_id;
    }
    vl.focus = focus;
}

// A live-settings fixture: defaults, a settings path in a fresh folder, no run.
class LiveSettings : public ::testing::Test {
protected:
    // Each test starts from default settings and a settings path inside its own fresh folder, so
    // saved() sees only files this test wrote.
    void SetUp() override {
        default_settings(&vl.settings);
        std::snprintf(vl.settings_path, sizeof vl.settings_path, "%s", ini().c_str());
        vl.page = VL_PAGE_SETTINGS;
        vl.editing_field = -1;
        vl.keypad_field = -1;
        vl.capture = -1;
        vl.confirm_open = false;
        vl.remembered_delay = 2;
    }
    std::string ini() const { return dir_.file("vorla.ini"); }
    bool saved() const { return vt::file_exists(ini()); }
    // Removing the file before a step lets saved() afterwards tell whether that step alone wrote
    // the settings.
    void forget_save() const { std::remove(ini().c_str()); }

private:
    vt::TempDir dir_;
};

enum { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
// 2^30 = 1073741824: from (0, 0) a widget at (0, 2^30) scores exactly this going down and is not
// taken, while one a pixel nearer is.
constexpr int32_t k2p30 = int32_t{1} << 30;

// Scores follow the case names: distance along the direction plus twice the offset across, between
// centres. In the first case, "below" scores 60 and "across" scores 20 + 2 x 180 = 380, so "below"
// wins.
TEST(MoveFocus, WeightedSearchPicksTheLowestScoreAndKeepsTheEarlierOfEqualOnes) {
    struct Case {
        const char *name;
        std::vector<W> widgets;  // widget 0 holds the focus
        int32_t direction;
        const char *expected;
    };
    const Case cases[] = {
        {"down: straight below (60) beats the nearer-across one (20 + 2 x 180 = 380)",
         {{"f", 480, 300}, {"across", 300, 320}, {"below", 480, 360}, {"same_centre", 480, 300}}, kDown, "below"},
        {"equal scores: the earlier of the list wins",
         {{"f", 480, 300}, {"left_one", 460, 340}, {"right_one", 500, 340}}, kDown, "left_one"},
        {"equal scores, listed the other way round",
         {{"f", 480, 300}, {"right_one", 500, 340}, {"left_one", 460, 340}}, kDown, "right_one"},
        {"a widget level with the focus is not ahead of it",
         {{"f", 480, 300}, {"above", 480, 200}}, kRight, "f"},
        {"left needs a centre strictly left: directly above is no candidate",
         {{"f", 480, 300}, {"above", 480, 200}}, kLeft, "f"},
        {"left reaches a widget above-left one pixel left of the centre",
         {{"f", 480, 300}, {"above_left", 479, 200}}, kLeft, "above_left"},
        {"left: the offset across counts twice (100 beats 50 + 80)",
         {{"f", 480, 300}, {"far", 380, 300}, {"near_low", 430, 340}}, kLeft, "far"},
        {"left: 40 + 20 beats 100",
         {{"f", 480, 300}, {"far", 380, 300}, {"near", 440, 310}}, kLeft, "near"},
        {"up: the offset across is horizontal (200 beats 50 + 160)",
         {{"f", 480, 300}, {"straight", 480, 100}, {"aside", 400, 250}}, kUp, "straight"},
        {"right: picks the nearer of two in line",
         {{"f", 100, 100}, {"far", 500, 100}, {"near", 300, 100}}, kRight, "near"},
        {"disabled widgets are skipped",
         {{"f", 480, 300}, {"dim", 480, 310, 0}, {"lit", 480, 400}}, kDown, "lit"},
        {"a disabled focused widget still measures from its centre",
         {{"f", 480, 300, 0}, {"up", 480, 200}, {"down", 480, 400}}, kUp, "up"},
        {"no candidate leaves the focus", {{"f", 480, 300}, {"up", 480, 200}}, kDown, "f"},
        {"a score of 2^30 is not below the start value",
         {{"f", 0, 0}, {"edge", 0, k2p30}}, kDown, "f"},
        {"a score just below 2^30 is taken", {{"f", 0, 0}, {"edge", 0, k2p30 - 1}}, kDown, "edge"},
    };
    // Widget 0 always starts focused, so an expected id of "f" means the focus did not move.
    for (const Case &c : cases) {
        lay_out(c.widgets, 0);
        move_focus(c.direction);
        EXPECT_STREQ(vl.widgets[vl.focus].id, c.expected) << c.name;
    }
}

// With no widgets, and with a focus of 7 or -1 outside a two-widget list, move_focus leaves
// vl.focus as it was.
TEST(MoveFocus, EmptyListOrFocusOutsideTheListChangesNothing) {
    lay_out({}, 0);
    move_focus(kDown);
    EXPECT_EQ(vl.focus, 0);

    lay_out({{"a", 100, 100}, {"b", 100, 200}}, 7);
    move_focus(kDown);
    EXPECT_EQ(vl.focus, 7);
    lay_out({{"a", 100, 100}, {"b", 100, 200}}, -1);
    move_focus(kUp);
    EXPECT_EQ(vl.focus, -1);
}

// From the rows: volume steps by 5 within 0..100, deadzone by 1000 within 0..32767, and delay by 1
// up to 2 with two players but 1 with three or four. Each step is clamped, so 98 right gives 100
// and 500 left gives 0.
TEST_F(LiveSettings, LeftAndRightStepAFocusedSliderAndSaveOnlyAChange) {
    struct Case {
        int32_t slider_id, players, start, direction, expected;
    };
    const Case cases[] = {
        {0, 2, 98, kRight, 100},    {0, 2, 100, kRight, 100}, {0, 2, 3, kLeft, 0},
        {0, 2, 50, kLeft, 45},      {0, 2, 0, kLeft, 0},      {1, 2, 32000, kRight, 32767},
        {1, 2, 8000, kLeft, 7000},  {1, 2, 500, kLeft, 0},    {2, 2, 1, kRight, 2},
        {2, 2, 2, kRight, 2},       {2, 3, 0, kRight, 1},     {2, 4, 1, kRight, 1},
        {2, 2, 1, kLeft, 0},
    };
    for (const Case &c : cases) {
        const std::string row = "slider " + std::to_string(c.slider_id) + " at " + std::to_string(c.start) +
                                (c.direction == kLeft ? " left" : " right");
        default_settings(&vl.settings);
        vl.settings.players = c.players;
        // The slider sits between two widgets and holds the focus, so a Left or Right the slider
        // did not take would move the focus away and fail the focus check.
        lay_out({{"other", 100, 100}, {"slider", 300, 100, 1, kSlider, c.slider_id}, {"right", 500, 100}}, 1);
        set_slider_value(c.slider_id, c.start);
        // 7 lies outside the delay range, so any write to remembered_delay during the step shows.
        vl.remembered_delay = 7;
        forget_save();

        move_focus(c.direction);
        EXPECT_EQ(vl.focus, 1) << row;
        EXPECT_EQ(slider_value(c.slider_id), c.expected) << row;
        EXPECT_EQ(saved(), c.expected != c.start) << row;
        // Only the delay slider copies its value into remembered_delay, and only when the step
        // changed it.
        if (c.slider_id == 2) {
            EXPECT_EQ(vl.remembered_delay, c.expected != c.start ? c.expected : 7) << row;
        }
    }
}

// A widget lies to the right, yet the focus stays: a disabled focused slider takes Left and Right
// without stepping or moving, while Up still searches as usual.
TEST_F(LiveSettings, DisabledFocusedSliderIgnoresLeftAndRightButNotUpAndDown) {
    lay_out({{"above", 300, 50}, {"volume", 300, 100, 0, kSlider, 0}, {"right", 500, 100}}, 1);
    set_slider_value(0, 40);
    forget_save();

    move_focus(kRight);
    move_focus(kLeft);
    EXPECT_EQ(vl.focus, 1);
    EXPECT_EQ(vl.settings.volume, 40);
    EXPECT_FALSE(saved());

    move_focus(kUp);
    EXPECT_STREQ(vl.widgets[vl.focus].id, "above");
}

// Up and Down never step a slider: the volume stays 40 while the focus moves below.
TEST_F(LiveSettings, UpAndDownOnAFocusedSliderMoveTheFocus) {
    lay_out({{"volume", 300, 100, 1, kSlider, 0}, {"below", 300, 200}}, 0);
    set_slider_value(0, 40);
    move_focus(kDown);
    EXPECT_STREQ(vl.widgets[vl.focus].id, "below");
    EXPECT_EQ(vl.settings.volume, 40);
}

// Widgets stand 100 apart on one row; cycle_focus steps through indices with wrap-around, skips
// disabled ones, and leaves the focus where it started when no other enabled widget exists.
TEST(CycleFocus, WalksTheListSkippingDisabledWidgets) {
    struct Case {
        const char *name;
        std::vector<int32_t> enabled;
        int32_t start, step, expected;
    };
    const Case cases[] = {
        {"forward", {1, 1, 1}, 0, 1, 1},
        {"forward wraps", {1, 1, 1}, 2, 1, 0},
        {"backward wraps", {1, 1, 1}, 0, -1, 2},
        {"skips a disabled widget", {1, 0, 1}, 0, 1, 2},
        {"skips a disabled widget backwards", {1, 0, 1}, 2, -1, 0},
        {"one enabled widget keeps the focus", {0, 1, 0}, 1, 1, 1},
        {"one enabled widget keeps it backwards", {0, 1, 0}, 1, -1, 1},
        {"no enabled widget: back where it started", {0, 0, 0}, 1, 1, 1},
        {"no enabled widget, backwards", {0, 0, 0}, 2, -1, 2},
        {"from a disabled focus to the only enabled one", {1, 0, 0}, 1, 1, 0},
    };
    for (const Case &c : cases) {
        std::vector<W> list;
        for (size_t i = 0; i < c.enabled.size(); ++i)
            list.push_back({"w", static_cast<int32_t>(100 * i), 100, c.enabled[i]});
        lay_out(list, c.start);
        cycle_focus(c.step);
        EXPECT_EQ(vl.focus, c.expected) << c.name;
    }

    // On an empty list the focus keeps its value of 0.
    lay_out({}, 0);
    cycle_focus(1);
    EXPECT_EQ(vl.focus, 0) << "empty list";
}

// Each row writes 1 into the setting through a member pointer and reads it back through
// slider_value, proving which field each slider id maps to.
TEST_F(LiveSettings, SliderTableMaximaStepsAndSettings) {
    struct Case {
        int32_t slider_id, players, maximum, step;
        int32_t vl_settings::*setting;
    };
    const Case cases[] = {
        {0, 2, 100, 5, &vl_settings::volume},    {1, 2, 32767, 1000, &vl_settings::deadzone},
        {2, 2, 2, 1, &vl_settings::delay},       {2, 3, 1, 1, &vl_settings::delay},
        {2, 4, 1, 1, &vl_settings::delay},
    };
    for (const Case &c : cases) {
        vl.settings.players = c.players;
        EXPECT_EQ(slider_maximum(c.slider_id), c.maximum) << "slider " << c.slider_id << ", " << c.players << " players";
        EXPECT_EQ(slider_step(c.slider_id), c.step) << "slider " << c.slider_id;
        vl.settings.*c.setting = 1;
        EXPECT_EQ(slider_value(c.slider_id), 1) << "slider " << c.slider_id;
    }
}

// The stored value is the request clamped to 0..maximum; for example, delay with two players turns
// 5 into 2. A start of -1 clamped to 0 counts as a change and is saved.
TEST_F(LiveSettings, SetSliderValueClampsAndReportsAndSavesOnlyChanges) {
    struct Case {
        int32_t slider_id, start, value, stored;
    };
    const Case cases[] = {
        {0, 50, 70, 70}, {0, 50, 50, 50},      {0, 50, -5, 0},          {0, 0, -5, 0},
        {0, 50, 250, 100}, {1, 8000, 40000, 32767}, {1, 8000, 8000, 8000}, {2, 0, 5, 2},
        {2, -1, 0, 0},   {2, 1, 1, 1},
    };
    for (const Case &c : cases) {
        const std::string row = "slider " + std::to_string(c.slider_id) + " from " + std::to_string(c.start) +
                                " to " + std::to_string(c.value);
        vl.settings.players = 2;
        // Binds to the field of the slider under test, so the row can set its start and check the
        // stored value directly.
        int32_t &setting = c.slider_id == 0 ? vl.settings.volume : c.slider_id == 1 ? vl.settings.deadzone
                                                                                      : vl.settings.delay;
        setting = c.start;
        vl.remembered_delay = 7;
        forget_save();

        const bool changed = set_slider_value(c.slider_id, c.value);
        EXPECT_EQ(setting, c.stored) << row;
        EXPECT_EQ(changed, c.stored != c.start) << row;
        EXPECT_EQ(saved(), changed) << row;
        // remembered_delay takes the new value only for a changed delay; otherwise it keeps the
        // marker 7.
        EXPECT_EQ(vl.remembered_delay, c.slider_id == 2 && changed ? c.stored : 7) << row;
    }
}

// Each change is written at once as a key=value line with CRLF line ends, so the file holds the
// new value before the next change.
TEST_F(LiveSettings, SavedFileCarriesTheNewSliderValue) {
    set_slider_value(0, 35);
    EXPECT_NE(vt::read_file(ini()).find("\r\nvolume=35\r\n"), std::string::npos);
    set_slider_value(2, 1);
    EXPECT_NE(vt::read_file(ini()).find("\r\ndelay=1\r\n"), std::string::npos);
}

// Ids -1, 3 and 99 report a maximum and value of 0 and refuse to set; the byte comparison shows no
// setting was touched.
TEST(Sliders, UnknownSliderIdsHaveNoSettingAndChangeNothing) {
    default_settings(&vl.settings);
    const vl_settings before = vl.settings;
    for (int32_t id : {-1, 3, 99}) {
        EXPECT_EQ(slider_maximum(id), 0) << id;
        EXPECT_EQ(slider_value(id), 0) << id;
        EXPECT_FALSE(set_slider_value(id, 5)) << id;
    }
    EXPECT_EQ(std::memcmp(&before, &vl.settings, sizeof before), 0);
}

} // namespace
