// Where the launcher window goes: a size that fits the usable area of its display, a
// place inside that area, and the place a run's window closed at, for the next run of a
// host that keeps it (vl_set_keep_place).
#pragma once

#include "state.h"  // vl_held_keys, vl_window_place, vl_borders

// The client size of the largest scale from 1 up to `scale` whose window, borders
// included, fits `usable`; when not even scale 1 fits, the usable area less the borders.
SDL_Point fitted_window_size(int32_t scale, const SDL_Rect &usable, const vl_borders &borders);
// The client position that centres the whole window, borders included, in `usable`.
SDL_Point centred_window_position(const SDL_Rect &usable, SDL_Point size, const vl_borders &borders);
// True when the window at `position`, borders included, lies inside `usable`.
bool window_fits_at(SDL_Point position, SDL_Point size, const vl_borders &borders, const SDL_Rect &usable);
// `position` moved as little as needed to bring the window inside `usable`; when it is
// larger than the area its top-left corner (the title bar) stays inside.
SDL_Point window_moved_inside(SDL_Point position, SDL_Point size, const vl_borders &borders, const SDL_Rect &usable);

// What a placement aims at, kept in vl_window_watch::aim so that it can be made again.
enum vl_place_aim : int32_t {
    kAimCentred = 0,  // the whole window centred in the usable area
    kAimAt = 1,       // the client area at a given place (the last run's), when the window fits there
    kAimInside = 2,   // where it is, moved as little as needed to lie inside the usable area
};

// Start-up: the launcher window, hidden, at the size and place planned with the frame the
// last window had; shown by show_placed_window once its renderer exists (the OpenGL
// renderer may recreate the window, which forgets what the window manager was told).
SDL_Window *create_placed_window(const char *title, uint32_t flags);
// Shows it, applies the window mode without moving it, and maximises it again when the
// last run's window closed maximised and the host keeps the place.
void show_placed_window();
// The windowed size of the scale setting on the window's display; centred there, or
// placed as the run placed it (as far as the display allows).
void fit_window_to_display(bool keep_position);
// Every loop pass: a window manager reports the frame only after the window is shown;
// when it does, or when the frame changes, the size and place are planned and made again
// with it. Also notes the window's normal (not maximised, not full-screen) place.
void follow_window_frame();
// Shutdown: the display, position, frame, maximised state and focus the next run may
// reopen with.
void remember_window_place();
