// The tick count of the pad's timed rules: SDL's, unless a test has set a clock of its own.
#include <SDL.h>

#include "frame.h"

namespace {

uint32_t (*tick_source)() = nullptr;  // null: SDL_GetTicks

} // namespace

uint32_t now_ticks() { return tick_source ? tick_source() : SDL_GetTicks(); }

void set_tick_source(uint32_t (*source)()) { tick_source = source; }
