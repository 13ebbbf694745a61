// Stick hysteresis, trigger pulls and the repeat of held directions (pad_hold.h).
#include "pad_hold.h"

#include "frame.h"
#include "state.h"

int32_t stick_direction(int32_t value, int32_t latch) {
    if (value > kStickEngage) return 1;
    if (value < -kStickEngage) return -1;
    // Between the two bounds a direction already engaged stays; none engages.
    if (latch > 0 && value > kStickRelease) return 1;
    if (latch < 0 && value < -kStickRelease) return -1;
    return 0;
}

bool trigger_pulled(int32_t value) { return value >= kTriggerPull; }

void hold_direction(int32_t direction, bool by_stick, int32_t input) {
    vl_pad_hold &h = vl.pad_hold;
    h.direction = direction;
    h.by_stick = by_stick;
    h.input = input;
    h.next_repeat = now_ticks() + kRepeatDelayMs;
}

void release_direction(bool by_stick, int32_t input) {
    const vl_pad_hold &h = vl.pad_hold;
    if (h.direction >= 0 && h.by_stick == by_stick && h.input == input) end_hold();
}

void end_hold() { vl.pad_hold = vl_pad_hold{-1, false, -1, 0}; }

void repeat_held_direction(uint32_t now) {
    vl_pad_hold &h = vl.pad_hold;
    if (h.direction < 0) return;
    // A capture takes the pad's input for itself: nothing held moves meanwhile.
    if (vl.capture >= 0) {
        end_hold();
        return;
    }
    if (!tick_reached(now, h.next_repeat)) return;
    // From now, not from when it was due: a loop held up by the host does not catch up in a burst.
    h.next_repeat = now + kRepeatIntervalMs;
    move_focus(h.direction);
}
