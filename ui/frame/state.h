// vl_state: the one record that holds everything the library knows. It lives for the
// life of the library; vl_run resets the run fields at each start (see run.cpp).
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>

#include "../draw/font.h"
#include "../screens/spoken.h"
#include "../screens/widgets.h"
#include "../settings/file_io.h"
#include "../settings/settings.h"
#include "vorla_ui.h"

// Records of the frame that vl_state holds; their rules are in window_place.h,
// held_keys.h and pad_hold.h, which screens and draw do not include.

// The frame a window manager draws around the client area, in desktop pixels; all 0
// where SDL reports none.
struct vl_borders {
    int32_t top, left, bottom, right;
};

// The window of the last run that had one, as it closed.
struct vl_window_place {
    bool known;             // a window has closed since the library was loaded
    int32_t display;        // its SDL display index
    char display_name[64];  // that display's name, so that another display at the index is not taken for it
    SDL_Point position;     // of the client area, in desktop coordinates
    vl_borders borders;     // the frame it had, the best guess for the next window
    bool maximised;         // it closed maximised; `position` and `borders` are its normal (restored) ones
};

// How this run's window was last placed, kept so that the placement can be made again
// once the window manager reports the frame, which it does only after the window shows.
struct vl_window_watch {
    int32_t aim;                // the placement's aim (window_place.h): centred, at `asked`, or kept inside
    SDL_Point asked;            // the client position aimed at
    SDL_Point size;             // the client size it set
    vl_borders borders;         // the frame it counted
    bool frame_known;           // the window manager has reported a frame this run
    bool moved_by_player;       // moved or resized since, under the same frame: the player's own place
    bool normal_known;          // the fields below hold
    SDL_Point normal_position;  // the client position when last neither maximised nor full screen
    vl_borders normal_borders;  // and its frame then
};

// Keys down before this run's window had them (held_keys.h says why).
constexpr int kSystemKeyCodes = 256;  // X key codes are 8 to 255

struct vl_held_keys {
    bool active;                             // the filter judges keys: a run's window exists
    bool held[SDL_NUM_SCANCODES];            // down before the window had them: key-downs dropped until the key-up
    bool down_here[SDL_NUM_SCANCODES];       // went down while the window had the keyboard
    bool system_held[kSystemKeyCodes];       // X: down when the window took the focus, not pressed here
    bool system_down_here[kSystemKeyCodes];  // X: pressed while the window had the focus
    bool next_was_down;                      // the system says the coming key-down's key was already down
    bool drop_text;                          // the last key-down was dropped, and so is its text
    SDL_EventFilter previous_filter;         // the filter SDL had before the run, restored at its end
    void *previous_userdata;
    bool host_wants_system_messages;         // SDL_SYSWMEVENT was on before the run: they go on to the host
};

// A d-pad or stick direction held down, which repeats its move (pad_hold.h).
struct vl_pad_hold {
    int32_t direction;     // move_focus code, -1 none held
    bool by_stick;         // held by the left stick, else by a d-pad button
    int32_t input;         // the stick's axis, or the d-pad's SDL button
    uint32_t next_repeat;  // tick of its next repeat
};

// Narration (narration.cpp): the mode the host set, and what the last pass of a speaking
// run announced, so that the next pass speaks only what changed.
struct vl_narration {
    int32_t mode;                 // VL_NARRATION_*; survives runs
    bool active;                  // this run narrates: the mode resolved to on
    bool speech_ok;               // the backend opened and has not failed this run
    bool seen;                    // the fields below hold the last pass
    int32_t screen;               // page and overlay, as narration.cpp packs them
    const char *focus_id;         // the focused widget's id (static text), null none
    uint64_t focus_key;           // spoken_key of the focused widget
    const char *hover_id;         // the widget under the mouse, null none
    uint32_t note_until;          // of the last note spoken
    int32_t capture;              // binding slot waiting, -1 none
    int32_t build_state;          // the main page's news: build state and percentage step
    int32_t percent_step;
    int32_t slot_state[4];        // the lobby's news
    char spoken[kSpokenBytes];    // the last text handed to speech (vl_test_spoken)
    char failure[256];            // why speech is unavailable this run, empty when it is not
    uint32_t texts_built;         // utterances built since the library was loaded (tests, benchmark)
};

struct vl_state {
    // Run configuration and host records
    char settings_path[512];      // vorla.ini path of this run; empty: none (it did not fit)
    char long_path_head[48];      // start of a settings path that did not fit, for the last error
    char unread_reason[sizeof file_failure::text];  // why the existing settings file was not read; the
                                  // run then never writes it. Empty: it was read, or there is none
    vl_status status;             // last sanitised status record
    vl_online_status online;      // last sanitised online record
    char dropped_path[1024];      // file dropped on the window; empty when none
    vl_status_cb status_poll;     // this run's status callback, or null
    uint32_t next_poll;           // SDL tick of the next host poll
    int32_t poll_interval_ms = 100;  // at least 1; survives runs
    vl_online_cb online_poll;     // host's online callback or null; survives runs
    int32_t start_page;           // page shown first, 0..4; survives runs
    std::atomic<bool> in_run;     // a vl_run call is under way; claimed by exchange, so one caller gets in

    // Page, widgets and modes
    int32_t page;                 // VL_PAGE_*
    vl_widget widgets[kMaxWidgets];
    int32_t widget_count;
    int32_t focus;                // index of the focused widget
    int32_t hover = -1;           // widget under the mouse, -1 none
    int32_t drag_slider;          // slider id + 1 while dragged, 0 none
    int32_t capture = -1;         // binding slot waiting for a key or button, -1 none
    bool confirm_open;            // the save-import confirmation dialog is shown
    int32_t editing_field = -1;   // field typed into with the keyboard, -1 none
    int32_t keypad_field = -1;    // field the on-screen keypad edits, -1 none
    bool activated_by_pad;        // true only inside an activation by the A button
    char refocus_id[24];          // widget id the next build focuses, empty none

    // Footer note
    char note[96];                // transient message, at most 95 bytes
    uint32_t note_until;          // SDL tick at which the note stops showing
    int32_t note_is_error;        // 1 error, 0 information

    // Controller
    SDL_GameController *controller;  // the open game controller or null
    int32_t fake_pad = -1;        // inspection override: -1 none, 0 absent, else present
    int32_t fake_stick[2];        // stick shown under the override
    int32_t stick_latch[2];       // last direction of left stick X and Y: -1, 0, +1
    int32_t trigger_latch[2];     // left and right trigger pulled (1) or not (0): one binding per pull
    vl_pad_hold pad_hold;         // the direction the pad holds down; repeats until let go
    bool capture_timed;           // the controller capture under way ends at capture_ends_at
    uint32_t capture_ends_at;     // tick at which it ends with "Cancelled" unless a button comes
    bool gc_ok;                   // the game-controller subsystem started this run

    // Run result
    int32_t exit_code;
    bool running;

    // SDL objects of the launcher window
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *target;          // 960x600 ARGB8888 render target
    SDL_Rect present_rect;        // where the frame lies in the renderer output

    // Settings and text fields
    vl_settings settings;         // live settings; the file is written from a normalised copy
    char fields[3][64];           // name, host address, port
    char keypad_backup[64];       // keypad field text when the keypad opened

    // Lobby
    int32_t role;                 // 0 host, 1 join
    int32_t remembered_delay;     // delay restored when automatic delay is switched off
    int32_t address_pick;         // chosen local address, 0..3

    // Continuity across runs
    bool keep_place;              // reopen where the last run closed, focus what it focused; survives runs
    vl_window_place last_place;   // the last run's window as it closed; survives runs
    vl_window_watch watch;        // this run's placement, redone when the frame becomes known (window_place.cpp)
    char last_focus_id[24];       // widget focused when the last run ended, empty none; survives runs
    vl_held_keys held_keys;       // keys down before this run's window had them (held_keys.cpp)

    vl_narration narration;       // speech of what the window shows (narration.cpp)

    // Fonts and the per-frame text log
    vl_font_atlas font_atlas[kFontCount];
    int32_t text_log[kTextLogCapacity][4];  // x, y, width, height of page texts
    int32_t text_log_count;
    bool text_log_on;
    bool bar_shown;               // the last frame drew the main page's progress bar
};

extern vl_state vl;

constexpr int32_t kLogicalWidth = 960;
constexpr int32_t kLogicalHeight = 600;
