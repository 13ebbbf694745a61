// Fitting the launcher window to its display and placing it there: a window larger than
// the desktop would open with its title bar off the screen, where it cannot be moved.
#include "window_place.h"

#include <cstdio>
#include <cstring>

#include "frame.h"
#include "state.h"

namespace {

constexpr int32_t kSmallestScale = 1;

int32_t outer_w(SDL_Point size, const vl_borders &b) { return b.left + size.x + b.right; }
int32_t outer_h(SDL_Point size, const vl_borders &b) { return b.top + size.y + b.bottom; }

// The usable area of a display (the desktop less task bars and docks), or its whole
// area where SDL cannot tell, or the frame's size when there is no such display.
SDL_Rect usable_area(int32_t display) {
    SDL_Rect r{0, 0, kLogicalWidth, kLogicalHeight};
    if (SDL_GetDisplayUsableBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return r;
    if (SDL_GetDisplayBounds(display, &r) == 0 && r.w > 0 && r.h > 0) return r;
    return SDL_Rect{0, 0, kLogicalWidth, kLogicalHeight};
}

vl_borders window_borders(SDL_Window *window) {
    vl_borders b{};
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) b = vl_borders{};
    return b;
}

int32_t window_display(SDL_Window *window) {
    const int32_t d = SDL_GetWindowDisplayIndex(window);
    return d >= 0 ? d : 0;
}

void display_name(int32_t display, char (&name)[sizeof vl_window_place::display_name]) {
    const char *text = SDL_GetDisplayName(display);
    std::snprintf(name, sizeof name, "%s", text ? text : "");
}

// The display the last window closed on, when the host keeps the place and that display
// is still there under the same name; -1 otherwise.
int32_t kept_display() {
    const vl_window_place &p = vl.last_place;
    if (!vl.keep_place || !p.known || p.display < 0 || p.display >= SDL_GetNumVideoDisplays()) return -1;
    char name[sizeof p.display_name];
    display_name(p.display, name);
    return std::strcmp(name, p.display_name) == 0 ? p.display : -1;
}

bool same(SDL_Point a, SDL_Point b) { return a.x == b.x && a.y == b.y; }

bool same_frame(const vl_borders &a, const vl_borders &b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

bool no_frame(const vl_borders &b) { return same_frame(b, vl_borders{}); }

// An X window manager puts the frame's top-left corner where a window asks to be, and
// SDL subtracts the frame from a requested client position only once the manager has
// reported it. Windows places the client area itself.
bool frame_goes_where_asked() {
    const char *driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// The frame to plan with: the window manager's once it has reported one, the guess the
// run started with (the last window's frame) until then.
vl_borders counted_frame(SDL_Window *window) {
    const vl_borders reported = window_borders(window);
    return no_frame(reported) && !vl.watch.frame_known ? vl.watch.borders : reported;
}

// The position to ask for so that the client area lands at `client`, with the frame
// `counted`, while SDL itself subtracts `reported`.
SDL_Point request_for(SDL_Point client, const vl_borders &counted, const vl_borders &reported) {
    if (!frame_goes_where_asked()) return client;
    return {client.x - (counted.left - reported.left), client.y - (counted.top - reported.top)};
}

struct WindowPlan {
    int32_t aim;
    SDL_Point size;
    SDL_Point position;
};

WindowPlan centred_on(int32_t display, const vl_borders &b) {
    const SDL_Rect usable = usable_area(display);
    const SDL_Point size = fitted_window_size(vl.settings.scale, usable, b);
    return {kAimCentred, size, centred_window_position(usable, size, b)};
}

// Where the window goes with the frame `b` for `aim`: at `from` (the kept place, on the
// display it was on) when the window fits there, else centred on the first display;
// centred on `display`; or moved inside it from `from`.
WindowPlan plan_window(int32_t aim, SDL_Point from, int32_t display, const vl_borders &b) {
    if (aim == kAimAt) {
        const int32_t kept = kept_display();
        if (kept >= 0) {
            const SDL_Rect usable = usable_area(kept);
            const SDL_Point size = fitted_window_size(vl.settings.scale, usable, b);
            if (window_fits_at(from, size, b, usable)) return {kAimAt, size, from};
        }
        return centred_on(0, b);
    }
    if (aim == kAimInside) {
        const SDL_Rect usable = usable_area(display);
        const SDL_Point size = fitted_window_size(vl.settings.scale, usable, b);
        return {kAimInside, size, window_moved_inside(from, size, b, usable)};
    }
    return centred_on(display, b);
}

void note_placement(const WindowPlan &plan, const vl_borders &counted) {
    vl_window_watch &w = vl.watch;
    w.aim = plan.aim;
    w.asked = plan.position;
    w.size = plan.size;
    w.borders = counted;
    w.moved_by_player = false;
}

// Makes `plan` on the shown or hidden window: only what differs is asked for.
void make_placement(const WindowPlan &plan, const vl_borders &counted) {
    SDL_Window *window = vl.window;
    SDL_Point size{}, now{};
    SDL_GetWindowSize(window, &size.x, &size.y);
    if (!same(size, plan.size)) SDL_SetWindowSize(window, plan.size.x, plan.size.y);
    SDL_GetWindowPosition(window, &now.x, &now.y);
    const SDL_Point request = request_for(plan.position, counted, window_borders(window));
    if (!same(now, plan.position) && !same(now, request)) SDL_SetWindowPosition(window, request.x, request.y);
    note_placement(plan, counted);
}

// True when the window is no longer at the size and place the last placement set (nor,
// before the frame is known, at the position it asked for): someone else moved it.
bool moved_since_placed(SDL_Window *window) {
    const vl_window_watch &w = vl.watch;
    SDL_Point now{}, size{};
    SDL_GetWindowPosition(window, &now.x, &now.y);
    SDL_GetWindowSize(window, &size.x, &size.y);
    const SDL_Point request = request_for(w.asked, w.borders, window_borders(window));
    return !same(size, w.size) || (!same(now, w.asked) && !same(now, request));
}

// The place the run aims at now: the player's own once they moved the window.
WindowPlan replan(SDL_Window *window, const vl_borders &b) {
    const vl_window_watch &w = vl.watch;
    SDL_Point now{};
    SDL_GetWindowPosition(window, &now.x, &now.y);
    if (w.moved_by_player || w.aim == kAimInside) return plan_window(kAimInside, now, window_display(window), b);
    return plan_window(w.aim, w.asked, window_display(window), b);
}

constexpr uint32_t kNotNormal =
    SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN;

} // namespace

SDL_Point fitted_window_size(int32_t scale, const SDL_Rect &usable, const vl_borders &borders) {
    for (int32_t s = scale > kSmallestScale ? scale : kSmallestScale; s >= kSmallestScale; --s) {
        SDL_Point size{};
        window_size_for_scale(s, &size.x, &size.y);
        if (outer_w(size, borders) <= usable.w && outer_h(size, borders) <= usable.h) return size;
    }
    const SDL_Point left{usable.w - borders.left - borders.right, usable.h - borders.top - borders.bottom};
    return {left.x > 1 ? left.x : 1, left.y > 1 ? left.y : 1};
}

SDL_Point centred_window_position(const SDL_Rect &usable, SDL_Point size, const vl_borders &borders) {
    return {usable.x + (usable.w - outer_w(size, borders)) / 2 + borders.left,
            usable.y + (usable.h - outer_h(size, borders)) / 2 + borders.top};
}

bool window_fits_at(SDL_Point position, SDL_Point size, const vl_borders &borders, const SDL_Rect &usable) {
    const int32_t left = position.x - borders.left, top = position.y - borders.top;
    return left >= usable.x && top >= usable.y && left + outer_w(size, borders) <= usable.x + usable.w &&
           top + outer_h(size, borders) <= usable.y + usable.h;
}

SDL_Point window_moved_inside(SDL_Point position, SDL_Point size, const vl_borders &borders, const SDL_Rect &usable) {
    int32_t left = position.x - borders.left, top = position.y - borders.top;
    // Right and bottom edges first, so that a window larger than the area keeps its
    // top-left corner inside.
    const int32_t max_left = usable.x + usable.w - outer_w(size, borders);
    const int32_t max_top = usable.y + usable.h - outer_h(size, borders);
    if (left > max_left) left = max_left;
    if (top > max_top) top = max_top;
    if (left < usable.x) left = usable.x;
    if (top < usable.y) top = usable.y;
    return {left + borders.left, top + borders.top};
}

SDL_Window *create_placed_window(const char *title, uint32_t flags) {
    // The frame is known only once the window shows: plan with the last window's, and
    // follow_window_frame plans again with the real one.
    const vl_borders guessed = vl.last_place.borders;
    vl.watch = vl_window_watch{};
    const int32_t kept = kept_display();
    const WindowPlan plan = plan_window(kept >= 0 ? kAimAt : kAimCentred, vl.last_place.position, 0, guessed);
    const SDL_Point request = request_for(plan.position, guessed, vl_borders{});
    SDL_Window *window =
        SDL_CreateWindow(title, request.x, request.y, plan.size.x, plan.size.y, flags | SDL_WINDOW_HIDDEN);
    if (!window) return nullptr;
    note_placement(plan, guessed);
    vl.watch.normal_known = true;
    vl.watch.normal_position = plan.position;
    vl.watch.normal_borders = guessed;
    return window;
}

void show_placed_window() {
    // The size and place first, so that Windows, which knows the frame already, shows the
    // window where it stays.
    apply_window_mode(true);
    SDL_ShowWindow(vl.window);
    if (vl.keep_place && vl.last_place.known && vl.last_place.maximised && !vl.settings.fullscreen)
        SDL_MaximizeWindow(vl.window);
}

void fit_window_to_display(bool keep_position) {
    SDL_Window *window = vl.window;
    const vl_borders b = counted_frame(window);
    if (keep_position) {
        vl.watch.moved_by_player = vl.watch.moved_by_player || moved_since_placed(window);
        make_placement(replan(window, b), b);
    } else {
        make_placement(plan_window(kAimCentred, SDL_Point{}, window_display(window), b), b);
    }
}

void follow_window_frame() {
    SDL_Window *window = vl.window;
    if (!window || (SDL_GetWindowFlags(window) & kNotNormal)) return;
    vl_window_watch &w = vl.watch;
    const vl_borders reported = window_borders(window);
    if (!no_frame(reported) || w.frame_known) {
        if (!w.frame_known || !same_frame(reported, w.borders)) {
            const bool by_player = w.moved_by_player;
            w.frame_known = true;
            make_placement(replan(window, reported), reported);
            w.moved_by_player = by_player;
        } else {
            w.moved_by_player = w.moved_by_player || moved_since_placed(window);
        }
    }
    // Before the manager has reported the frame, SDL's position may still be the one asked
    // of it, which is not the client's: the place planned stands until then.
    if (w.frame_known || same_frame(reported, w.borders)) {
        SDL_GetWindowPosition(window, &w.normal_position.x, &w.normal_position.y);
        w.normal_borders = reported;
        w.normal_known = true;
    }
}

void remember_window_place() {
    if (vl.widget_count > 0 && vl.focus >= 0 && vl.focus < vl.widget_count)
        std::snprintf(vl.last_focus_id, sizeof vl.last_focus_id, "%s", vl.widgets[vl.focus].id);
    else
        vl.last_focus_id[0] = '\0';
    if (!vl.window) return;
    follow_window_frame();
    vl_window_place &p = vl.last_place;
    p.known = true;
    p.display = window_display(vl.window);
    display_name(p.display, p.display_name);
    p.maximised = (SDL_GetWindowFlags(vl.window) & SDL_WINDOW_MAXIMIZED) != 0;
    if (vl.watch.normal_known) {
        p.position = vl.watch.normal_position;
        p.borders = vl.watch.normal_borders;
    } else {
        SDL_GetWindowPosition(vl.window, &p.position.x, &p.position.y);
        p.borders = window_borders(vl.window);
    }
}
