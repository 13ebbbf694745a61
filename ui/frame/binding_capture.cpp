// The end of a binding capture: the caught key or button goes into the bindings of the
// page, the settings file is written and a note reports it; or, on the controller page,
// no button comes and the capture ends by itself.
#include <cstdio>

#include "dispatch.h"
#include "frame.h"
#include "state.h"

void apply_binding(int32_t slot, const char *name) {
    char (*entries)[32] = vl.page == VL_PAGE_KEYBOARD ? vl.settings.keys : vl.settings.buttons;
    int32_t other = -1;
    if (!bind_name(entries, slot, name, &other)) return;

    save_live_settings();
    vl.capture = -1;
    vl.capture_timed = false;

    const char *shown = vl.page == VL_PAGE_CONTROLLER ? button_label(entries[slot]) : entries[slot];
    char note[sizeof vl.note];
    if (other >= 0)
        std::snprintf(note, sizeof note, "%s = %s  (swapped with %s)", kActionNames[slot], shown, kActionNames[other]);
    else
        std::snprintf(note, sizeof note, "%s = %s", kActionNames[slot], shown);
    set_note(note, 0);
}

bool capture_is_timed() { return vl.capture >= 0 && vl.page == VL_PAGE_CONTROLLER && pad_present(); }

// The time starts at the first pass that sees the capture, wherever it was started from.
void end_capture_after_timeout(uint32_t now) {
    if (!capture_is_timed()) {
        vl.capture_timed = false;
    } else if (!vl.capture_timed) {
        vl.capture_timed = true;
        vl.capture_ends_at = now + kCaptureTimeoutMs;
    } else if (tick_reached(now, vl.capture_ends_at)) {
        cancel_capture();
    }
}
