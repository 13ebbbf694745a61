// Texts the window shows that narration also speaks: the painters draw them from here and
// the spoken rule (spoken.cpp) reads them from here, so what is heard is what is shown.
#pragma once

#include <cstdint>

#include "../frame/vorla_ui.h"

// Titles of the secondary pages' header band.
constexpr const char *kTitleSettings = "Settings";
constexpr const char *kTitleInput = "Input";  // the keyboard and controller pages
constexpr const char *kTitleOnline = "Online";

// The confirmation dialog of a save import.
constexpr const char *kDialogTitle = "Overwrite current save?";
constexpr const char *kDialogText = "A backup is kept.";

// The keypad's caption, by the field it edits.
constexpr const char *kKeypadCaptionHost = "ADDRESS";
constexpr const char *kKeypadCaptionPort = "PORT";

// The main page's badge and default status line, by build state; the last row stands for
// every state the host may invent.
struct vl_build_texts {
    const char *badge;
    const char *default_line;
};
constexpr uint32_t kKnownBuildStates = VL_BUILD_ERROR + 1;
constexpr vl_build_texts kBuildTexts[kKnownBuildStates + 1] = {
    {"No ROM", "Waiting for a ROM"},
    {"Preparing", "Preparing the fast mode..."},
    {"You can play now", "Building compiled version..."},
    {"Ready to play", "Compiled version ready"},
    {"Error", "Error"},
    {"Error", "Error"},
};
// The status line shows the host's message cut to this width in this font.
constexpr int32_t kStatusLineFont = 3, kStatusLineWidth = 340;
constexpr const vl_build_texts &build_texts(uint32_t state) {
    return kBuildTexts[state < kKnownBuildStates ? state : kKnownBuildStates];
}

// The lobby rows: a label per slot and a text per slot state.
constexpr const char *kSlotLabels[4] = {"P1", "P2", "P3", "P4"};
constexpr const char *kSlotStates[] = {"Empty", "Joining", "Connected", "Ready", "Lost"};
static_assert(sizeof kSlotStates / sizeof kSlotStates[0] == VL_SLOT_LOST + 1, "a text per slot state");
// A row shows the player's name cut to this width in this font, "-" for none.
constexpr int32_t kSlotNameFont = 2, kSlotNameWidth = 130;
constexpr const char *slot_state_text(int32_t state) {
    return state >= 0 && state <= VL_SLOT_LOST ? kSlotStates[state] : kSlotStates[VL_SLOT_EMPTY];
}

// The input pages' prompt while a binding waits: "Press a key for A..." (the controller
// page says "button"). Writes at most size - 1 bytes.
void capture_prompt(int32_t slot, bool controller_page, char *out, int32_t size);
