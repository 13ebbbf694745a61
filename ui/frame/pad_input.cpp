// Game controller input: left stick, triggers, buttons, binding capture and hot-plug.
#include "../screens/fields.h"
#include "dispatch.h"
#include "frame.h"
#include "pad_hold.h"
#include "state.h"

namespace {

struct PadMove {
    SDL_GameControllerButton button;
    int32_t direction;  // move_focus code
};
constexpr PadMove kDpadMoves[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 2},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 3},
};

// Stick direction codes per axis: index 0 for a push below -threshold, 1 above.
constexpr int32_t kStickMoves[2][2] = {
    {2, 3},  // left X: left, right
    {0, 1},  // left Y: up, down
};

bool capturing_buttons() { return vl.capture >= 0 && vl.page == VL_PAGE_CONTROLLER; }

void capture_name(const char *name) {
    if (name && name[0]) {
        apply_binding(vl.capture, name);
    } else {
        set_note("Unknown button - press another", 1);
    }
}

void capture_button(uint8_t button) {
    capture_name(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button)));
}

void navigate_with_button(uint8_t button) {
    if (button == SDL_CONTROLLER_BUTTON_A) {
        if (vl.widget_count == 0) return;
        vl.activated_by_pad = true;
        activate(vl.focus);
        vl.activated_by_pad = false;
        return;
    }
    if (button == SDL_CONTROLLER_BUTTON_B) {
        go_back();
        return;
    }
    for (const PadMove &move : kDpadMoves) {
        if (button != move.button) continue;
        move_focus(move.direction);
        hold_direction(move.direction, false, button);
    }
}

// One move per push, then the repeat while it stays: the stick must come back inside the
// release bound, or cross over, before it moves anew.
void stick_axis(uint8_t axis, int32_t value) {
    int32_t &latch = vl.stick_latch[axis];
    const int32_t d = stick_direction(value, latch);
    if (d == latch) return;
    latch = d;
    if (d != 0 && vl.capture == -1) {
        const int32_t direction = kStickMoves[axis][d > 0 ? 1 : 0];
        move_focus(direction);
        hold_direction(direction, true, axis);
    } else {
        release_direction(true, axis);
    }
}

// Triggers are axes; they bind in a controller capture, once per pull, and do nothing else.
void trigger_axis(uint8_t axis, int32_t value) {
    int32_t &latch = vl.trigger_latch[axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? 0 : 1];
    const int32_t pulled = trigger_pulled(value) ? 1 : 0;
    if (pulled == latch) return;
    latch = pulled;
    if (pulled && capturing_buttons())
        capture_name(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis)));
}

} // namespace

void pad_axis(const SDL_ControllerAxisEvent &axis) {
    switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY: stick_axis(axis.axis, axis.value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger_axis(axis.axis, axis.value); break;
    default: break;
    }
}

void pad_button(const SDL_ControllerButtonEvent &button) {
    // Like a keyboard's repeat, which follows the last key pressed: any press ends the
    // repeat of a held direction; a d-pad press in navigation starts its own.
    end_hold();
    if (capturing_buttons()) {
        capture_button(button.button);
    } else if (button.button == SDL_CONTROLLER_BUTTON_B && vl.keypad_field >= 0) {
        delete_last_char(vl.keypad_field);
    } else if (vl.capture >= 0) {
        // A key capture waits for a key; B lets a player without a keyboard out of it.
        if (button.button == SDL_CONTROLLER_BUTTON_B) cancel_capture();
    } else {
        navigate_with_button(button.button);
    }
}

void pad_button_up(const SDL_ControllerButtonEvent &button) { release_direction(false, button.button); }

void pad_added() {
    if (!vl.controller) open_first_controller();
}

void pad_removed(SDL_JoystickID instance) {
    if (!vl.controller) return;
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(vl.controller)) != instance) return;
    SDL_GameControllerClose(vl.controller);
    vl.controller = nullptr;
    open_first_controller();
    // The capture goes on and takes the next controller plugged in.
    if (capturing_buttons() && !pad_present()) set_note(kNoteNoController, 1);
}

void pad_tick() {
    const uint32_t now = now_ticks();
    repeat_held_direction(now);
    end_capture_after_timeout(now);
}

void reset_pad_timers() {
    end_hold();
    vl.trigger_latch[0] = vl.trigger_latch[1] = 0;
    vl.capture_timed = false;
}
