// activate: what pressing a widget does. Text fields and bindings act by kind; everything
// else by id through kIdRules: a whole id first, then a family by its prefix.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "../frame/frame.h"
#include "../frame/state.h"
#include "../settings/text_rules.h"
#include "activation.h"
#include "fields.h"
#include "layouts.h"
#include "lobby.h"
#include "widgets.h"

namespace {

// Stores the exit code and clears running; it writes nothing itself, so actions that change
// settings call save_live_settings before it.
void end_run(int32_t code) {
    vl.exit_code = code;
    vl.running = false;
}

// Clears any binding capture (-1) and puts the focus on the new page's first widget, unlike the
// tab rules, which keep the focus index.
void change_page(int32_t page) {
    vl.page = page;
    vl.capture = -1;
    vl.focus = 0;
}

// A field index outside kFieldCount is ignored. Any edit in progress ends first, so at most one
// field is being edited or held by the keypad at a time.
void press_text_field(const vl_widget &w) {
    const int32_t f = w.index;
    if (f < 0 || f >= kFieldCount) return;
    end_editing();
    // Mouse or keyboard activation edits the field in place. Activation from a pad opens the
    // on-screen keypad for every field except the name, which it cannot type, so the name gets
    // only a note.
    if (!vl.activated_by_pad) {
        vl.editing_field = f;
        SDL_StartTextInput();
    } else if (f != VL_FIELD_NAME) {
        vl.keypad_field = f;
        SDL_StartTextInput();  // the keypad takes keyboard text too
        // The field's text is copied to keypad_backup before any keypad key changes it, and
        // refocus_id names the keypad's start key.
        std::snprintf(vl.keypad_backup, sizeof vl.keypad_backup, "%s", vl.fields[f]);
        std::snprintf(vl.refocus_id, sizeof vl.refocus_id, "%s", kIdKeypadStart);
    } else {
        set_note("Type the name on a keyboard", 1);
    }
    // The page is built here because activate returns right after a kind rule runs, without
    // building.
    build_page();
}

// A slot outside kBindingSlots is ignored. On the controller page with no pad present, only a note
// is shown and nothing is captured. Otherwise the slot waits for input and the note is cleared.
void press_binding(const vl_widget &w) {
    if (w.slot < 0 || w.slot >= kBindingSlots) return;
    if (vl.page == VL_PAGE_CONTROLLER && !pad_present()) {
        set_note(kNoteNoController, 1);
        return;
    }
    vl.capture = w.slot;
    vl.note[0] = '\0';
}

// Kinds that act whatever their id; neither rebuilds the list through activate().
struct KindRule {
    int32_t kind;
    void (*press)(const vl_widget &w);
};
// Checked in activate before any id rule, so a text field or binding never reaches kIdRules,
// whatever its id.
constexpr KindRule kKindRules[] = {
    {kTextField, press_text_field},
    {kBinding, press_binding},
};

const KindRule *kind_rule_for(int32_t kind) {
    for (const KindRule &rule : kKindRules)
        if (rule.kind == kind) return &rule;
    return nullptr;
}

// "online_host" and "online_join": the fields can have changed since the last build
// enabled the button, so the checks are made again on the committed text.
vl_after host_or_join(bool join) {
    // Editing ends and the fields are committed before the checks, so the port and host tested are
    // the text as committed. Every branch asks for a rebuild, so a note set here shows at once.
    end_editing();
    commit_fields();
    if (!port_text_is_valid(vl.fields[VL_FIELD_PORT])) {
        set_note(kNotePortRange, 1);
    } else if (join && vl.fields[VL_FIELD_HOST][0] == '\0') {
        set_note("Type the host address to join", 1);
    } else {
        // The mode is written and saved before the run ends, so the settings file holds host or
        // join when the exit code is read.
        set_text(vl.settings.mode, kModeNames[join ? kModeJoin : kModeHost]);
        save_live_settings();
        end_run(join ? VL_EXIT_LINK_JOIN : VL_EXIT_LINK_HOST);
    }
    return vl_after::rebuild;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A rest of one character: a digit whose value lies from `low` to `high`.
bool one_digit(const char *rest, int32_t low, int32_t high) {
    // One digit in the range and nothing after it. With low 0 and high 3, "2" passes, while "12"
    // fails on rest[1] and "" fails because '\0' lies below '0'.
    return rest[0] >= '0' + low && rest[0] <= '0' + high && rest[1] == '\0';
}

// Keys of the on-screen keypad other than the digits; each acts on the field it holds.
struct KeypadKey {
    const char *name;  // what follows "kp_"
    void (*press)(int32_t field);
};
// Names are compared whole, so "kp_dot" matches and "kp_dots" matches nothing.
constexpr KeypadKey kKeypadKeys[] = {
    {"dot", [](int32_t f) { insert_char(f, '.'); }},
    {"del", [](int32_t f) { delete_last_char(f); }},
    {"clr", [](int32_t f) { vl.fields[f][0] = '\0'; }},
    {"ok", [](int32_t) { close_keypad(true); }},
    {"cancel", [](int32_t) { close_keypad(false); }},
};

const KeypadKey *keypad_key_named(const char *name) {
    for (const KeypadKey &key : kKeypadKeys)
        if (!std::strcmp(name, key.name)) return &key;
    return nullptr;
}

// Accepts "kp_0" to "kp_9" and the table's names. id_rule_for calls this before press_keypad_key,
// so that function only ever gets one of these rests.
bool is_keypad_key(const char *rest) { return one_digit(rest, 0, 9) || keypad_key_named(rest); }

// A keypad key pressed while the keypad is closed does nothing.
vl_after press_keypad_key(const char *rest) {
    // A negative keypad_field means the keypad is closed; the key then only rebuilds.
    const int32_t f = vl.keypad_field;
    if (f < 0) return vl_after::rebuild;
    // A rest that is not a digit has passed is_keypad_key, so keypad_key_named finds it in
    // kKeypadKeys.
    if (is_digit(rest[0]))
        insert_char(f, static_cast<uint32_t>(rest[0]));
    else
        keypad_key_named(rest)->press(f);
    return vl_after::rebuild;
}

// Row digits run from 0 to kMaxAddresses - 1; the action also checks address_count, so a row that
// does not exist leaves the pick as it was.
bool is_address_row(const char *rest) { return one_digit(rest, 0, kMaxAddresses - 1); }

// For example, "size3" passes when 3 lies within kScaleMin to kScaleMax. Only one-digit scales can
// be named this way.
bool is_window_scale(const char *rest) { return one_digit(rest, kScaleMin, kScaleMax); }

void set_transport(int32_t transport) {
    set_text(vl.settings.transport, kTransportNames[transport]);
    save_live_settings();
}

void set_scaling(int32_t scaling) {
    vl.settings.scaling = scaling;
    save_live_settings();
}

// Any nonzero value becomes 0 and 0 becomes 1; the new value is saved at once.
void toggle(int32_t &flag) {
    flag = flag ? 0 : 1;
    save_live_settings();
}

} // namespace

// set_players and toggle_auto_delay write the settings file themselves.
const vl_id_rule kIdRules[] = {
    {"online", nullptr, [](const char *) {
         // The page changes first, and then the fields and role are loaded again from the
         // settings, dropping any text left unsaved from an earlier visit.
         change_page(VL_PAGE_ONLINE);
         fill_fields_from_settings();
         reset_role_from_settings();
         return vl_after::rebuild;
     }},
    {"role_host", nullptr, [](const char *) { vl.role = kRoleHost; return vl_after::rebuild; }},
    {"role_join", nullptr, [](const char *) { vl.role = kRoleJoin; return vl_after::rebuild; }},
    {"online_p2", nullptr, [](const char *) { set_players(2); return vl_after::rebuild; }},
    {"online_p3", nullptr, [](const char *) { set_players(3); return vl_after::rebuild; }},
    {"online_p4", nullptr, [](const char *) { set_players(4); return vl_after::rebuild; }},
    {"online_net_auto", nullptr, [](const char *) { set_transport(kTransportAuto); return vl_after::rebuild; }},
    {"online_net_udp", nullptr, [](const char *) { set_transport(kTransportUdp); return vl_after::rebuild; }},
    {"online_net_tcp", nullptr, [](const char *) { set_transport(kTransportTcp); return vl_after::rebuild; }},
    {"online_auto", nullptr, [](const char *) { toggle_auto_delay(); return vl_after::rebuild; }},
    {"online_host", nullptr, [](const char *) { return host_or_join(false); }},
    {"online_join", nullptr, [](const char *) { return host_or_join(true); }},
    {"online_start", nullptr, [](const char *) { end_editing(); end_run(VL_EXIT_LINK_START); return vl_after::rebuild; }},
    {"online_ready", nullptr, [](const char *) { end_editing(); end_run(VL_EXIT_LINK_READY); return vl_after::rebuild; }},
    {"online_leave", nullptr, [](const char *) {
         end_editing();
         set_text(vl.settings.mode, kModeNames[kModeOff]);
         save_live_settings();
         end_run(VL_EXIT_LINK_LEAVE);
         return vl_after::rebuild;
     }},
    {"online_copy", nullptr, [](const char *) {
         // The address is copied, and the note set, only when copy_allowed passes; otherwise the
         // press just rebuilds.
         if (copy_allowed()) {
             SDL_SetClipboardText(picked_address());
             set_note("Address copied", 0);
         }
         return vl_after::rebuild;
     }},
    {"fullscreen", nullptr, [](const char *) {
         toggle_fullscreen();
         return vl_after::rebuild;
     }},
    {"scale_integer", nullptr, [](const char *) { set_scaling(kScalingInteger); return vl_after::rebuild; }},
    {"scale_fit", nullptr, [](const char *) { set_scaling(kScalingFit); return vl_after::rebuild; }},
    {"scale_stretch", nullptr, [](const char *) { set_scaling(kScalingStretch); return vl_after::rebuild; }},
    {"mute", nullptr, [](const char *) { toggle(vl.settings.mute); return vl_after::rebuild; }},
    {"stick", nullptr, [](const char *) { toggle(vl.settings.stick_as_dpad); return vl_after::rebuild; }},
    {"settings", nullptr, [](const char *) { change_page(VL_PAGE_SETTINGS); return vl_after::rebuild; }},
    {"input", nullptr, [](const char *) { change_page(VL_PAGE_KEYBOARD); return vl_after::rebuild; }},
    // The tabs keep the focus index, so the rebuild leaves the focus on the tab.
    {"tab_keyboard", nullptr, [](const char *) { vl.page = VL_PAGE_KEYBOARD; vl.capture = -1; return vl_after::rebuild; }},
    {"tab_controller", nullptr, [](const char *) { vl.page = VL_PAGE_CONTROLLER; vl.capture = -1; return vl_after::rebuild; }},
    {"back", nullptr, [](const char *) { leave_page(); return vl_after::rebuild; }},
    {"done", nullptr, [](const char *) { leave_page(); return vl_after::rebuild; }},
    {"reset", nullptr, [](const char *) {
         // Every page other than the keyboard page resets the controller buttons. Either way the
         // result is saved and any pending capture is dropped.
         if (vl.page == VL_PAGE_KEYBOARD) {
             reset_keys(&vl.settings);
             set_note("Keyboard reset to defaults", 0);
         } else {
             reset_buttons(&vl.settings);
             set_note("Controller reset to defaults", 0);
         }
         save_live_settings();
         vl.capture = -1;
         return vl_after::rebuild;
     }},
    {"save_open", nullptr, [](const char *) { end_run(VL_EXIT_SAVE_OPEN); return vl_after::rebuild; }},
    {"save_export", nullptr, [](const char *) { end_run(VL_EXIT_SAVE_EXPORT); return vl_after::rebuild; }},
    // The dialog opens on "No", so a hasty Return does not import.
    {"save_import", nullptr, [](const char *) {
         // The page is built with the dialog open before the focus is set. Returning stop keeps
         // activate from building again after that.
         vl.confirm_open = true;
         build_page();
         vl.focus = 1;
         return vl_after::stop;
     }},
    {"confirm_yes", nullptr, [](const char *) {
         vl.confirm_open = false;
         end_run(VL_EXIT_SAVE_IMPORT);
         return vl_after::rebuild;
     }},
    {"confirm_no", nullptr, [](const char *) {
         // This also builds the page itself and returns stop, putting the focus back on the first
         // widget.
         vl.confirm_open = false;
         build_page();
         vl.focus = 0;
         return vl_after::stop;
     }},
    {"selectrom", nullptr, [](const char *) { end_run(VL_EXIT_CHOOSE_ROM); return vl_after::rebuild; }},
    // Whatever "play" reads, without a ROM the host can only be asked for one.
    {"play", nullptr, [](const char *) {
         end_run(vl.status.state != VL_BUILD_NO_ROM ? VL_EXIT_PLAY : VL_EXIT_CHOOSE_ROM);
         return vl_after::rebuild;
     }},
    {"quit", nullptr, [](const char *) { end_run(VL_EXIT_QUIT); return vl_after::rebuild; }},

    // Sliders change by dragging and by Left and Right; activating one only rebuilds.
    {"volume", nullptr, nullptr},
    {"deadzone", nullptr, nullptr},
    {"online_delay", nullptr, nullptr},

    // Families: the action gets what follows the prefix ("online_ip2" -> "2").
    {"online_ip", is_address_row, [](const char *rest) {
         // rest[0] is a digit that is_address_row has already checked, so subtracting '0' gives
         // the row, e.g. "online_ip2" gives 2.
         if (rest[0] - '0' < address_count()) vl.address_pick = rest[0] - '0';
         return vl_after::rebuild;
     }},
    {"kp_", is_keypad_key, press_keypad_key},
    {"size", is_window_scale, [](const char *rest) {
         // "size3" sets the scale to 3, saves it, and applies the window mode with false, as the
         // fullscreen toggle does.
         vl.settings.scale = rest[0] - '0';
         save_live_settings();
         apply_window_mode(false);
         return vl_after::rebuild;
     }},
};
const int32_t kIdRuleCount = static_cast<int32_t>(sizeof kIdRules / sizeof kIdRules[0]);

bool activated_by_kind(int32_t kind) { return kind_rule_for(kind) != nullptr; }

// Two passes: first the whole ids (rules with no accepts), then the families in table order by
// prefix and accepts. "online_ip2" equals no whole id, so the second pass finds "online_ip" and
// checks "2".
const vl_id_rule *id_rule_for(const char *id) {
    for (const vl_id_rule &rule : kIdRules)
        if (!rule.accepts && std::strcmp(id, rule.id) == 0) return &rule;
    for (const vl_id_rule &rule : kIdRules) {
        const size_t n = std::strlen(rule.id);
        if (rule.accepts && std::strncmp(id, rule.id, n) == 0 && rule.accepts(id + n)) return &rule;
    }
    return nullptr;
}

void activate(int32_t index) {
    // Out-of-range indexes and disabled widgets do nothing.
    if (index < 0 || index >= vl.widget_count) return;
    const vl_widget &w = vl.widgets[index];
    if (!w.enabled) return;
    if (const KindRule *rule = kind_rule_for(w.kind)) {
        rule->press(w);
        return;
    }
    // Ids are static texts, so the pointer outlives any rebuild an action makes.
    const char *id = w.id ? w.id : "";
    const vl_id_rule *rule = id_rule_for(id);
    // For a whole-id rule the rest is "", because the whole id matched. A rule with no action,
    // such as a slider, or an id with no rule, only rebuilds.
    const vl_after after = rule && rule->act ? rule->act(id + std::strlen(rule->id)) : vl_after::rebuild;
    // stop means the action has built the page itself and set the focus after that build.
    if (after == vl_after::rebuild) build_page();
}

void toggle_fullscreen() {
    // The flag is flipped and saved before the window mode is applied.
    toggle(vl.settings.fullscreen);
    apply_window_mode(false);
}

void leave_page() {
    // Editing ends and the fields are committed before the main page replaces this one.
    end_editing();
    commit_fields();
    change_page(VL_PAGE_MAIN);
}
