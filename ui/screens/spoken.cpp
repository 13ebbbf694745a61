// The spoken rule: a widget and the state turned into what narration says, by widget kind.
#include "spoken.h"

#include <cstdio>
#include <cstring>

#include "../draw/font.h"
#include "../frame/state.h"
#include "../settings/text_rules.h"
#include "fields.h"
#include "lobby.h"
#include "screen_texts.h"

namespace {

// Parts appended with ", " between them, cut before a character that does not fit.
class Words {
public:
    // The buffer is emptied at once, so a caller always gets a terminated string even if nothing
    // is added. A size below 1 leaves out untouched.
    Words(char *out, int32_t size) : out_(out), size_(size) {
        if (size_ > 0) out_[0] = '\0';
    }
    // Null and empty parts are skipped, which lets value functions pass nullptr to add nothing.
    // The ", " separator is written only after the first part.
    void add(const char *part) {
        if (!part || !part[0] || size_ < 1) return;
        if (used_ > 0) append(", ");
        append(part);
    }

private:
    // room keeps one byte for the terminator. whole_chars_within limits the copy to whole
    // characters within that room, so a UTF-8 letter is never split.
    void append(const char *text) {
        const size_t room = static_cast<size_t>(size_ - 1 - used_);
        const size_t n = whole_chars_within(text, room);
        std::memcpy(out_ + used_, text, n);
        used_ += static_cast<int32_t>(n);
        out_[used_] = '\0';
    }
    char *out_;
    int32_t size_;
    int32_t used_ = 0;
};

// Captions the page paints beside widgets that have no label of their own, in the case a
// sentence has (the page shows some in capitals).
struct Caption {
    const char *id;
    const char *text;
};
constexpr Caption kCaptions[] = {
    {"fullscreen", "Fullscreen"},   {"volume", "Volume"},        {"mute", "Mute"},
    {"stick", "Left stick as D-pad"}, {"deadzone", "Deadzone"},  {"online_name", "Name"},
    {"online_port", "Port"},        {"online_delay", "Delay"},   {"online_auto", "Auto"},
};

// caption_for does a linear search over kCaptions by id. A widget with no entry gets null, which
// Words::add skips.
const char *caption_for(const vl_widget &w) {
    // The address field's caption follows the role, as the page shows it.
    if (w.kind == kTextField && w.index == VL_FIELD_HOST) return vl.role != kRoleHost ? "Host address" : "Your address";
    for (const Caption &c : kCaptions)
        if (w.id && std::strcmp(w.id, c.id) == 0) return c.text;
    return nullptr;
}

// On the keyboard page a slot reads the stored key name, and on any other page the stored button
// goes through button_label. An out-of-range slot gives "", which adds nothing.
const char *bound_name(const vl_widget &w) {
    if (w.slot < 0 || w.slot >= kBindingSlots) return "";
    if (vl.page == VL_PAGE_KEYBOARD) return vl.settings.keys[w.slot];
    return button_label(vl.settings.buttons[w.slot]);
}

// 64-bit FNV-1a, to fold texts into spoken_key.
uint64_t mix(uint64_t h, const void *data, size_t n) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
// The terminating zero is folded in too, so "ab" then "c" hashes differently from "a" then "bc".
uint64_t mix_text(uint64_t h, const char *text) { return mix(h, text, std::strlen(text) + 1); }
// The int's in-memory bytes are hashed.
uint64_t mix_int(uint64_t h, int32_t v) { return mix(h, &v, sizeof v); }

// ---- the parts of each kind ------------------------------------------------------------

// "< Back": the arrow is drawn, not said.
void label_plain(const vl_widget &w, Words &words) {
    // Only a leading "< " is dropped, so "< Back" is read as "Back".
    words.add(std::strncmp(w.label, "< ", 2) == 0 ? w.label + 2 : w.label);
}

void label_caption(const vl_widget &w, Words &words) { words.add(caption_for(w)); }

void label_binding(const vl_widget &w, Words &words) {
    if (w.slot >= 0 && w.slot < kBindingSlots) words.add(kActionNames[w.slot]);
}

// A card's label is "title|subtitle": the title names it, the subtitle describes it.
void label_card(const vl_widget &w, Words &words) {
    char title[sizeof w.label];
    const char *bar = std::strchr(w.label, '|');
    // The title runs up to the bar, so "Settings|Video, audio, saves" gives "Settings". Without a
    // bar, the label is copied up to the title's size.
    std::snprintf(title, sizeof title, "%.*s", bar ? static_cast<int>(bar - w.label) : 47, w.label);
    words.add(title);
}

// "3x" is read "3 times"; any other label as it stands.
void label_choice(const vl_widget &w, Words &words) {
    const char *l = w.label;
    // Only a single digit from 1 to 9 followed by 'x' matches. "1x" reads "1 time" and "4x" reads
    // "4 times".
    if (l[0] >= '1' && l[0] <= '9' && l[1] == 'x' && l[2] == '\0') {
        char times[16];
        std::snprintf(times, sizeof times, "%c %s", l[0], l[0] == '1' ? "time" : "times");
        words.add(times);
    } else {
        words.add(l);
    }
}

void label_address(const vl_widget &w, Words &words) { words.add(address_at(w.index)); }

void value_none(const vl_widget &, Words &) {}

// An unselected choice adds nothing rather than saying "not selected".
void value_selected(const vl_widget &w, Words &words) { words.add(w.on ? "selected" : nullptr); }

void value_switch(const vl_widget &w, Words &words) { words.add(w.on ? "on" : "off"); }

// The link delay is negative while automatic, which its caption says as "AUTO".
void value_slider(const vl_widget &w, Words &words) {
    char number[16];
    const int32_t value = slider_value(w.slider_id);
    std::snprintf(number, sizeof number, "%d", value);
    // A negative value is read as "auto" instead of its number, so the automatic delay is never
    // spoken as a negative.
    words.add(value < 0 ? "auto" : number);
}

void value_field(const vl_widget &w, Words &words) {
    // The row's index is range-checked before it indexes vl.fields.
    if (w.index >= 0 && w.index < kFieldCount) words.add(vl.fields[w.index]);
}

void value_binding(const vl_widget &w, Words &words) { words.add(bound_name(w)); }

// An address row is "selected" when its index equals address_pick, which build_page keeps inside
// the address count.
void value_picked(const vl_widget &w, Words &words) { words.add(w.index == vl.address_pick ? "selected" : nullptr); }

void value_subtitle(const vl_widget &w, Words &words) {
    const char *bar = std::strchr(w.label, '|');
    if (bar) words.add(bar + 1);
}

const char *word_binding() { return vl.page == VL_PAGE_KEYBOARD ? "key binding" : "button binding"; }

// What else the text reads, beside the label and the flags every widget has.
uint64_t key_none(const vl_widget &) { return 0; }
// Each key function folds in what that kind's text reads beyond its label and flags.
uint64_t key_slider(const vl_widget &w) { return static_cast<uint64_t>(slider_value(w.slider_id)); }
uint64_t key_field(const vl_widget &w) {
    // The role is mixed in because the host field's caption depends on it, so a role change alters
    // the key even when the text is unchanged.
    const uint64_t h = mix_int(0, vl.role);
    return w.index >= 0 && w.index < kFieldCount ? mix_text(h, vl.fields[w.index]) : h;
}
// The page is mixed in because both the bound name and the spoken word depend on it.
uint64_t key_binding(const vl_widget &w) { return mix_int(mix_text(0, bound_name(w)), vl.page); }
// The pick is mixed in because changing it switches which row says "selected".
uint64_t key_address(const vl_widget &w) { return mix_int(mix_text(0, address_at(w.index)), vl.address_pick); }

struct SpokenKind {
    int32_t kind;
    const char *word;                  // the kind said after the label, null none
    const char *(*word_of)();          // or this, when the word depends on the page
    void (*label)(const vl_widget &, Words &);
    void (*value)(const vl_widget &, Words &);
    uint64_t (*key)(const vl_widget &);
};

// kind         word        word_of       label          value           key
constexpr SpokenKind kSpokenKinds[] = {
    {kButton,     "button",     nullptr,      label_plain,   value_none,     key_none},
    {kChoice,     nullptr,      nullptr,      label_choice,  value_selected, key_none},
    {kSwitch,     "switch",     nullptr,      label_caption, value_switch,   key_none},
    {kSlider,     "slider",     nullptr,      label_caption, value_slider,   key_slider},
    {kBinding,    nullptr,      word_binding, label_binding, value_binding,  key_binding},
    {kTextField,  "text field", nullptr,      label_caption, value_field,    key_field},
    {kAddressRow, nullptr,      nullptr,      label_address, value_picked,   key_address},
    {kCard,       "button",     nullptr,      label_card,    value_subtitle, key_none},
};

// For a kind missing from kSpokenKinds this returns null. spoken_widget then leaves out empty, and
// spoken_key uses only the shared hash.
const SpokenKind *kind_of(const vl_widget &w) {
    for (const SpokenKind &k : kSpokenKinds)
        if (k.kind == w.kind) return &k;
    return nullptr;
}

} // namespace

// The parts come in a fixed order: label, kind word, value, then "unavailable". For example, the
// mute switch, enabled and on, reads "Mute, switch, on".
void spoken_widget(const vl_widget &w, char *out, int32_t size) {
    Words words(out, size);
    const SpokenKind *k = kind_of(w);
    if (!k) return;
    k->label(w, words);
    words.add(k->word_of ? k->word_of() : k->word);
    k->value(w, words);
    if (!w.enabled) words.add("unavailable");
}

// Only the value is said. When the value is empty, as with a button or an unselected choice, the
// whole widget text replaces it instead.
void spoken_value(const vl_widget &w, char *out, int32_t size) {
    Words words(out, size);
    const SpokenKind *k = kind_of(w);
    if (!k) return;
    k->value(w, words);
    if (out[0] == '\0') {
        spoken_widget(w, out, size);
        return;
    }
    if (!w.enabled) words.add("unavailable");
}

// The hash folds the enabled flag, the on flag, the label and the kind's own key. A change in any
// of these normally gives a different key.
uint64_t spoken_key(const vl_widget &w) {
    const SpokenKind *k = kind_of(w);
    uint64_t h = mix_text(mix_int(mix_int(0, w.enabled), w.on), w.label);
    return k ? h ^ (k->key(w) * 31) : h;
}

// A keypad for the host field reads "Address keypad", and any other keypad reads "Port keypad".
void spoken_title(char *out, int32_t size) {
    Words words(out, size);
    if (vl.keypad_field >= 0) {
        words.add(vl.keypad_field == VL_FIELD_HOST ? "Address keypad" : "Port keypad");
    } else if (vl.confirm_open) {
        // Two sentences, as the dialog shows them.
        std::snprintf(out, static_cast<size_t>(size), "%s %s", kDialogTitle, kDialogText);
    } else {
        switch (vl.page) {
        case VL_PAGE_SETTINGS: words.add(kTitleSettings); break;
        case VL_PAGE_ONLINE: words.add(kTitleOnline); break;
        case VL_PAGE_KEYBOARD: words.add(kTitleInput); words.add("Keyboard"); break;
        case VL_PAGE_CONTROLLER: words.add(kTitleInput); words.add("Controller"); break;
        default: words.add("Vorla Recomp"); break;  // the main page's title, shown in capitals
        }
    }
}

// The result is 100 once ready, and -1 (nothing to say) in any state other than preparing or
// building. Otherwise it is clamped to 0 through 100: a reported 130 while building gives 100, and
// -5 gives 0.
int32_t shown_percent() {
    const uint32_t state = static_cast<uint32_t>(vl.status.state);
    if (state == VL_BUILD_READY) return 100;
    if (state != VL_BUILD_PREPARING && state != VL_BUILD_BUILDING) return -1;
    const int32_t p = vl.status.percent;
    return p < 0 ? 0 : (p > 100 ? 100 : p);
}

void spoken_percent(int32_t percent, char *out, int32_t size) {
    std::snprintf(out, static_cast<size_t>(size), "%d percent", percent);
}

// The host's message replaces the default line only when it is non-empty and a ROM is present. It
// is cut to the same width and font as the drawn status line.
void spoken_build_state(char *out, int32_t size) {
    Words words(out, size);
    const uint32_t state = static_cast<uint32_t>(vl.status.state);
    const vl_build_texts &texts = build_texts(state);
    words.add(texts.badge);
    char line[96];
    if (vl.status.message[0] != '\0' && state != VL_BUILD_NO_ROM)
        fit_text(kStatusLineFont, vl.status.message, kStatusLineWidth, line, sizeof line);
    else
        std::snprintf(line, sizeof line, "%s", texts.default_line);
    words.add(line);
    const int32_t percent = shown_percent();
    if (percent >= 0) {
        char number[24];
        spoken_percent(percent, number, sizeof number);
        words.add(number);
    }
}

// An out-of-range slot leaves out empty. The name is said only for a slot that is not empty, so a
// ready second slot reads "P2", then its fitted name, then "Ready".
void spoken_slot(int32_t slot, char *out, int32_t size) {
    Words words(out, size);
    if (slot < 0 || slot >= kPlayerSlots) return;
    const int32_t state = vl.online.slot_state[slot];
    words.add(kSlotLabels[slot]);
    if (state != VL_SLOT_EMPTY) {
        char name[16];
        fit_text(kSlotNameFont, vl.online.slot_name[slot], kSlotNameWidth, name, sizeof name);
        words.add(name);
    }
    words.add(slot_state_text(state));
}

// out is emptied before the slot check, so an out-of-range slot leaves an empty prompt rather than
// stale text.
void capture_prompt(int32_t slot, bool controller_page, char *out, int32_t size) {
    if (size < 1) return;
    out[0] = '\0';
    if (slot < 0 || slot >= kBindingSlots) return;
    std::snprintf(out, static_cast<size_t>(size), "Press a %s for %s...", controller_page ? "button" : "key",
                  kActionNames[slot]);
}
