// Narration: each pass of a speaking run compares what the window shows with what the
// last pass announced, and hands the change to speech. The comparison reads a few numbers
// and the focused widget's spoken_key; text is built only when one of them changed, into
// fixed buffers.
#include "narration.h"

#include <cstdio>
#include <cstring>

#include "../screens/screen_texts.h"
#include "../screens/spoken.h"
#include "../settings/text_rules.h"
#include "frame.h"
#include "speech.h"
#include "state.h"

namespace {

constexpr int32_t kPercentStep = 10;  // the main page's progress is spoken every 10 percent

// Sentences joined by ". " (a space alone after one that ends in its own mark), cut
// before a character that does not fit.
class Utterance {
public:
    void add(const char *sentence) {
        if (!sentence || !sentence[0]) return;
        if (used_ > 0) append(std::strchr(".?!", text_[used_ - 1]) ? " " : ". ");
        append(sentence);
    }
    bool empty() const { return used_ == 0; }
    const char *text() const { return text_; }

private:
    void append(const char *s) {
        const size_t n = whole_chars_within(s, sizeof text_ - 1 - static_cast<size_t>(used_));
        std::memcpy(text_ + used_, s, n);
        used_ += static_cast<int32_t>(n);
        text_[used_] = '\0';
    }
    char text_[kSpokenBytes] = "";
    int32_t used_ = 0;
};

// Page and overlay in one number: a change of either is a new screen.
int32_t screen_key() {
    return (vl.keypad_field + 1) | (vl.confirm_open ? 8 : 0) | (vl.page << 4);
}

bool on_screen(int32_t page) { return vl.page == page && !vl.confirm_open && vl.keypad_field < 0; }

const vl_widget *widget_at(int32_t index) {
    return index >= 0 && index < vl.widget_count ? &vl.widgets[index] : nullptr;
}

int32_t percent_step() {
    const int32_t percent = shown_percent();
    return percent < 0 ? -1 : percent / kPercentStep;
}

void fail(const char *reason) {
    vl.narration.speech_ok = false;
    report_failure(VL_ERROR_NARRATION_UNAVAILABLE "%s", reason);
    std::snprintf(vl.narration.failure, sizeof vl.narration.failure, "%s", vl_last_error());
}

void hand_over(const char *text, bool interrupt) {
    std::snprintf(vl.narration.spoken, sizeof vl.narration.spoken, "%s", text);
    if (!vl.narration.speech_ok) return;
    char reason[128];
    if (!platform_speech().speak(text, interrupt, reason, sizeof reason)) {
        platform_speech().close();
        fail(reason);
    }
}

void say_widget(Utterance &said, const vl_widget &w, bool value_only) {
    char text[kSpokenBytes];
    if (value_only)
        spoken_value(w, text, sizeof text);
    else
        spoken_widget(w, text, sizeof text);
    said.add(text);
}

void say_title(Utterance &said) {
    char text[kSpokenBytes];
    spoken_title(text, sizeof text);
    said.add(text);
}

// The host's news where the page shows it.
void say_news(Utterance &said) {
    const vl_narration &n = vl.narration;
    char text[kSpokenBytes];
    if (on_screen(VL_PAGE_MAIN)) {
        if (vl.status.state != n.build_state) {
            spoken_build_state(text, sizeof text);
            said.add(text);
        } else if (percent_step() != n.percent_step && shown_percent() >= 0) {
            spoken_percent(percent_step() * kPercentStep, text, sizeof text);
            said.add(text);
        }
    }
    if (on_screen(VL_PAGE_ONLINE)) {
        for (int32_t s = 0; s < 4; ++s) {
            if (vl.online.slot_state[s] == n.slot_state[s]) continue;
            spoken_slot(s, text, sizeof text);
            said.add(text);
        }
    }
}

bool note_shown() { return vl.note[0] != '\0' && SDL_GetTicks() < vl.note_until; }

void remember(const vl_widget *focus, const vl_widget *hover) {
    vl_narration &n = vl.narration;
    n.seen = true;
    n.screen = screen_key();
    n.focus_id = focus ? focus->id : nullptr;
    n.focus_key = focus ? spoken_key(*focus) : 0;
    n.hover_id = hover ? hover->id : nullptr;
    n.note_until = vl.note_until;
    n.capture = vl.capture;
    n.build_state = vl.status.state;
    n.percent_step = percent_step();
    std::memcpy(n.slot_state, vl.online.slot_state, sizeof n.slot_state);
}

} // namespace

void narration_begin_run() {
    vl.narration.active = false;
    vl.narration.speech_ok = false;
    vl.narration.spoken[0] = '\0';
    vl.narration.failure[0] = '\0';
}

void narration_start() {
    vl_narration &n = vl.narration;
    n.seen = false;
    n.active = n.mode == VL_NARRATION_ON || (n.mode == VL_NARRATION_AUTO && screen_reader_running());
    if (!n.active) return;
    char reason[128] = "";
    if (platform_speech().open(reason, sizeof reason))
        n.speech_ok = true;
    else
        fail(reason);
}

void narrate_changes() {
    vl_narration &n = vl.narration;
    const vl_widget *focus = widget_at(vl.focus);
    const vl_widget *hover = widget_at(vl.hover);
    Utterance said;
    if (!n.seen || screen_key() != n.screen) {
        say_title(said);
        if (focus) say_widget(said, *focus, false);
    } else if (focus && focus->id != n.focus_id) {
        say_widget(said, *focus, false);
    } else if (focus && spoken_key(*focus) != n.focus_key) {
        say_widget(said, *focus, true);
    } else if (hover && hover != focus && hover->id != n.hover_id) {
        say_widget(said, *hover, false);
    }
    if (n.seen) {
        if (vl.capture >= 0 && vl.capture != n.capture) {
            char prompt[96];
            capture_prompt(vl.capture, vl.page == VL_PAGE_CONTROLLER, prompt, sizeof prompt);
            said.add(prompt);
        }
        say_news(said);
    }
    const bool new_note = n.seen && vl.note_until != n.note_until && note_shown();
    remember(focus, hover);
    if (!said.empty()) {
        ++n.texts_built;
        hand_over(said.text(), true);
    }
    // A note follows what is being said instead of cutting it off.
    if (new_note) {
        ++n.texts_built;
        hand_over(vl.note, false);
    }
}

void narration_end() {
    if (vl.narration.speech_ok) platform_speech().close();
    vl.narration.speech_ok = false;
    vl.narration.active = false;
}

void restate_narration_failure() {
    if (vl.narration.failure[0]) set_last_error("%s", vl.narration.failure);
}

extern "C" {

VL_API void vl_set_narration(int32_t mode) {
    vl.narration.mode = mode == VL_NARRATION_ON || mode == VL_NARRATION_AUTO ? mode : VL_NARRATION_OFF;
}

VL_API const char *vl_test_spoken(void) { return vl.narration.spoken; }

} // extern "C"
