// What narration says for what the window shows. One rule per widget kind (spoken.cpp):
// the visible label, the kind, the state or value, and "unavailable" for a disabled
// widget, each only where it fits, joined by ", ".
#pragma once

#include <cstdint>

#include "widgets.h"

constexpr int32_t kSpokenBytes = 256;  // the longest utterance, terminator included

// The whole text of a widget: "Mute, switch, off", "Volume, slider, 80", "A, key binding, X".
void spoken_widget(const vl_widget &w, char *out, int32_t size);
// Its state or value alone, what a change of the focused widget says: "on", "80", "X"
// ("unavailable" after it when disabled); the whole text for a widget without one.
void spoken_value(const vl_widget &w, char *out, int32_t size);
// Changes whenever spoken_widget's text would, without building it: the loop compares it
// at every pass.
uint64_t spoken_key(const vl_widget &w);

// The screen's title: the page's, the dialog's title and text, or the keypad's.
void spoken_title(char *out, int32_t size);
// The main page's build news: the badge and the status line as shown, and the percentage
// where the page shows one: "You can play now, Building compiled version..., 40 percent".
void spoken_build_state(char *out, int32_t size);
// The percentage the main page shows (0..100), -1 in a state that shows none.
int32_t shown_percent();
void spoken_percent(int32_t percent, char *out, int32_t size);  // "40 percent"
// One row of the lobby: "P2, Anna, Ready"; an empty slot "P2, Empty".
void spoken_slot(int32_t slot, char *out, int32_t size);

