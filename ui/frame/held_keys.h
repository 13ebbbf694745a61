// Keys that were already down when the launcher window appeared: a press meant for the
// last window (a Return that ended the last run, still held) must not act in this one.
//
// SDL's key state starts empty with each run, so the first key-down a held key's
// auto-repeat sends to the new window looks like a fresh press (repeat 0). The system
// knows better: on X11 the window learns at focus which keys are down (KeymapNotify),
// on Windows every key-down message says whether the key was down before it. A filter
// on SDL's event queue reads those messages and drops the key-downs (and their text) of
// such keys until the key is released; everything else passes unchanged. SDL is left as
// the host had it: system messages reach the host's filter and the queue only when the
// host had turned them on (SDL_SYSWMEVENT), and they are off again after the run unless it had.
#pragma once

#include "state.h"  // vl_held_keys, vl_window_place, vl_borders

// Right after the video subsystem starts, before the window: from here on the keys SDL
// reports down and those the system reports held are ignored until released.
void begin_held_keys();
// At shutdown, before the window goes: the previous filter back, system messages as they were.
void end_held_keys();
