// Slider ids and the settings they edit: volume, controller deadzone and link delay.
#include "widgets.h"

#include "../frame/frame.h"
#include "../frame/state.h"
#include "lobby.h"

namespace {

template <int32_t kValue>
int32_t fixed() { return kValue; }

struct SliderRow {
    vl_slider_id id;
    int32_t vl_settings::*setting;  // the setting it edits, 0..maximum
    int32_t step;                    // left/right keyboard step
    int32_t (*maximum)();            // its largest value now
    int32_t vl_state::*remembered;   // also set to each new value, or null
};

constexpr SliderRow kSliders[] = {
    // "volume": the sound volume in percent
    {kVolumeSlider, &vl_settings::volume, 5, fixed<kVolumeMax>, nullptr},
    // "deadzone": how far the stick moves, in axis units, before it counts
    {kDeadzoneSlider, &vl_settings::deadzone, 1000, fixed<kDeadzoneMax>, nullptr},
    // "online_delay": the link's fixed frame delay, up to the lobby's limit for the player
    // count; remembered for when automatic delay is switched off again (lobby.cpp)
    {kDelaySlider, &vl_settings::delay, 1, delay_limit, &vl_state::remembered_delay},
};
constexpr int32_t kSliderCount = static_cast<int32_t>(sizeof kSliders / sizeof kSliders[0]);

constexpr bool rows_in_id_order() {
    for (int32_t i = 0; i < kSliderCount; ++i)
        if (kSliders[i].id != i) return false;
    return true;
}
static_assert(rows_in_id_order(), "a slider's row is kSliders[slider_id]");

bool known(int32_t slider_id) { return slider_id >= 0 && slider_id < kSliderCount; }

} // namespace

int32_t slider_maximum(int32_t slider_id) { return known(slider_id) ? kSliders[slider_id].maximum() : 0; }

int32_t slider_step(int32_t slider_id) { return known(slider_id) ? kSliders[slider_id].step : 0; }

int32_t slider_value(int32_t slider_id) {
    return known(slider_id) ? vl.settings.*kSliders[slider_id].setting : 0;
}

bool set_slider_value(int32_t slider_id, int32_t value) {
    if (!known(slider_id)) return false;
    const int32_t maximum = slider_maximum(slider_id);
    if (value < 0) value = 0;
    if (value > maximum) value = maximum;
    const SliderRow &row = kSliders[slider_id];
    int32_t &setting = vl.settings.*row.setting;
    if (setting == value) return false;
    setting = value;
    if (row.remembered) vl.*row.remembered = value;
    save_live_settings();
    return true;
}
