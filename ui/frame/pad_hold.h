// What a pad does while an input stays down: a stick direction engages beyond one bound
// and lets go only inside a smaller one, so a stick resting near the bound does not
// flicker; a held d-pad or stick direction repeats its move like a held key; a trigger
// acts once per pull.
#pragma once

#include <cstdint>

constexpr int32_t kStickEngage = 20000;   // a stick direction engages beyond +-this
constexpr int32_t kStickRelease = 16000;  // and lets go once back inside +-this
constexpr int32_t kTriggerPull = 16384;   // half a trigger's travel (0 to 32767): pulled from here on
constexpr uint32_t kRepeatDelayMs = 400;     // a held direction's first repeat comes after this
constexpr uint32_t kRepeatIntervalMs = 100;  // and the next ones this far apart

// The direction of one stick axis, -1, 0 or +1, given the one it had (`latch`).
int32_t stick_direction(int32_t value, int32_t latch);
bool trigger_pulled(int32_t value);

// The focus has just moved in `direction` for a d-pad button (by_stick false) or a
// stick axis; from now on it repeats while that input stays.
void hold_direction(int32_t direction, bool by_stick, int32_t input);
// That input let go: when it holds the direction, the repeat stops.
void release_direction(bool by_stick, int32_t input);
void end_hold();
// Once per loop pass: the held direction moves again when its time has come.
void repeat_held_direction(uint32_t now);
