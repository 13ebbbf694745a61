// The online page: state chip, connection captions, lobby table, hint and quality.
// No footer is painted here; the hint and quality lines take the bottom of the page.
#include <cstdio>

#include "../frame/state.h"
#include "../screens/fields.h"
#include "../screens/lobby.h"
#include "../screens/screen_texts.h"
#include "hint_lines.h"
#include "page_items.h"
#include "painters.h"
#include "palette.h"

namespace {

// One chip look: only the connected state passes its text to printf as a format, where %d takes
// the player count; every other text is copied as it stands, and dot colours the square before it.
struct lobby_state_look {
    const char *text;
    uint32_t dot;
};
// Lobby states VL_LOBBY_NOT_CONNECTED to VL_LOBBY_LOST; any other value reads as the last row.
constexpr lobby_state_look kLobbyStates[] = {
    {"Not connected", col_ink_soft},        {"Waiting for players", col_good},
    {"Connecting...", col_good},            {"Connected (%d players)", col_good},
    {"In game", col_good},                  {"Desync detected", col_bad},
    {"Connection lost", col_bad},           {"Not connected", col_good},
};
// The extra row at index VL_LOBBY_LOST + 1 is the one lobby_index picks for any out-of-range
// state, so it has to stay last.
static_assert(sizeof kLobbyStates / sizeof kLobbyStates[0] == VL_LOBBY_LOST + 2, "a row per lobby state, and one more");


constexpr const char *kQualityTexts[] = {"Measuring...", "Good", "Fair", "Poor"};
// Read with the same index as kQualityTexts, so the two arrays must keep the same order.
constexpr uint32_t kQualityColours[] = {col_ink_soft, col_good, col_caution, col_bad};
static_assert(sizeof kQualityTexts / sizeof kQualityTexts[0] == VL_QUALITY_POOR + 1, "a text per quality");

// Caps on the shown numbers only: a ping of 1500 prints as "999 ms" but still gets ping_colour's
// red, since the colour is taken from the uncapped value.
constexpr int32_t kMaxShownMs = 999;
constexpr int32_t kMaxShownPauses = 9999;

// The column x positions match paint_lobby_row's 537, 603 and 745, and PING's right edge matches
// its 914.
constexpr vl_page_item kLobbyHead[] = {
    item_panel(519, 86, 413, 446),
    item_text(537, 100, 4, col_accent, "Lobby"),
    item_text(537, 128, 0, col_ink_soft, "SLOT"),
    item_text(603, 128, 0, col_ink_soft, "NAME"),
    item_text(745, 128, 0, col_ink_soft, "STATE"),
    item_right(914, 128, 0, col_ink_soft, "PING"),
};

// Out-of-range states map to the extra last row; for example, -1 or VL_LOBBY_LOST + 5 both give
// VL_LOBBY_LOST + 1.
int32_t lobby_index(int32_t state) { return state >= VL_LOBBY_NOT_CONNECTED && state <= VL_LOBBY_LOST ? state : VL_LOBBY_LOST + 1; }

// Only the upper bound is applied, so negative values pass through unchanged.
int32_t capped(int32_t v, int32_t cap) { return v > cap ? cap : v; }

// The chip is anchored at a right edge of 932. With a text width of 100 the panel spans 790 to
// 932, the dot sits at 802 and the text runs from 818 to 918.
void paint_state_chip() {
    const vl_online_status &o = vl.online;
    const lobby_state_look &look = kLobbyStates[lobby_index(o.lobby_state)];
    char text[48];
    if (o.lobby_state == VL_LOBBY_CONNECTED) {
        const int32_t connected = connected_slots();
        // When no slot counts as connected, the chip still reads 2 players rather than 0.
        std::snprintf(text, sizeof text, look.text, connected > 0 ? connected : 2);
    } else {
        std::snprintf(text, sizeof text, "%s", look.text);
    }
    const int32_t w = text_width(2, text);
    fill_panel_plain(890 - w, 19, w + 42, 26);
    fill_rect(902 - w, 28, 8, 8, look.dot);
    // Centres the capital height in the 26-pixel chip starting at y 19, the same way the header
    // band centres its title.
    draw_text(2, text, 918 - w, 19 + (26 + h_height(2)) / 2 - font_table[2].ascent, col_ink);
}

// Captions of the connection panel in painting order, all in font 0. Two read the
// state: the address caption follows the role, the delay caption the setting.
enum class caption_text : uint8_t { fixed, address, delay };
// text is null for the address and delay rows; paint_connection_panel fills it in each frame.
struct connection_caption {
    int16_t x, y;
    bool right_aligned;  // x is the right edge
    caption_text source;
    const char *text;
};
constexpr connection_caption kConnectionCaptions[] = {
    {46, 134, false, caption_text::fixed, "NAME"},
    {46, 198, false, caption_text::address, nullptr},
    {393, 198, false, caption_text::fixed, "PORT"},
    {46, 264, false, caption_text::fixed, "PLAYERS"},
    {290, 264, false, caption_text::delay, nullptr},
    {437, 264, true, caption_text::fixed, "AUTO"},
    {46, 324, false, caption_text::fixed, "TRANSPORT"},
};

// The captions dim once a link is up, since the set-up fields can then not be edited.
void paint_connection_panel() {
    // Every caption shares this one colour, which dims as soon as the lobby leaves the
    // not-connected state.
    const uint32_t colour = vl.online.lobby_state == VL_LOBBY_NOT_CONNECTED ? col_ink_soft : col_ink_dim;
    fill_panel_plain(28, 86, 475, 446);
    draw_text(4, "Connection", 46, 100, col_accent);
    char delay[32];
    // A negative delay means automatic; a delay of 3 reads "DELAY . 3 FR".
    if (vl.settings.delay < 0)
        std::snprintf(delay, sizeof delay, "%s", "DELAY . AUTO");
    else
        std::snprintf(delay, sizeof delay, "DELAY . %d FR", vl.settings.delay);
    for (const connection_caption &c : kConnectionCaptions) {
        const char *text = c.text;
        // Any role other than kRoleHost gets the joiner's caption.
        if (c.source == caption_text::address) text = vl.role != kRoleHost ? "HOST ADDRESS" : "YOUR ADDRESS";
        if (c.source == caption_text::delay) text = delay;
        if (c.right_aligned)
            draw_text_right(0, text, c.x, c.y, colour);
        else
            draw_text(0, text, c.x, c.y, colour);
    }
    fill_rect(46, 392, 439, 2, col_rule);
}

// Checked in this order: a lost slot is red, and an empty slot is dim if it lies past the chosen
// player count while not connected. With players set to 2, empty slots 2 and 3 dim. Other empty
// slots are soft, the local slot is accent and every other slot is ink.
uint32_t row_colour(int32_t v) {
    const vl_online_status &o = vl.online;
    const int32_t state = o.slot_state[v];
    if (state == VL_SLOT_LOST) return col_bad;
    if (state == VL_SLOT_EMPTY) return o.lobby_state == VL_LOBBY_NOT_CONNECTED && v >= vl.settings.players ? col_ink_dim : col_ink_soft;
    return v == o.local_slot ? col_accent : col_ink;
}

// Below 60 ms is good, 60 to 119 is caution, and 120 or more is bad.
uint32_t ping_colour(int32_t ping) {
    return ping < 60 ? col_good : (ping < 120 ? col_caution : col_bad);
}

// Placed 6 pixels after the measured width of the literal "P1" drawn at x 537.
void paint_host_tag() {
    const int32_t tag_w = text_width(0, "HOST") + 10;
    const int32_t x = 543 + text_width(2, "P1");
    fill_rect(x, 151, tag_w, 18, col_panel_edge);
    draw_text_centred(0, "HOST", x, 151, tag_w, 18, col_ink_soft);
}

void paint_lobby_row(int32_t v) {
    const vl_online_status &o = vl.online;
    // Rows are 34 pixels apart, each with a rule 8 pixels above its text. The closing rule at y
    // 280 in paint_online_page lands where a fifth row's rule would be (144 + 34 * 4).
    const int32_t y = 152 + 34 * v;
    const uint32_t colour = row_colour(v);
    fill_rect(521, 144 + 34 * v, 409, 2, col_rule);

    draw_text(2, kSlotLabels[v], 537, y, colour);
    if (v == 0) paint_host_tag();

    char name[16];
    // An empty name shows as "-".
    fit_text(kSlotNameFont, o.slot_name[v][0] ? o.slot_name[v] : "-", kSlotNameWidth, name, sizeof name);
    draw_text(2, name, 603, y, colour);

    const int32_t state = o.slot_state[v];
    draw_text(2, slot_state_text(state), 745, y, state == VL_SLOT_READY ? col_good : colour);

    const int32_t ping = o.slot_ping[v];
    // A ping is shown only for a connected or ready slot with a non-negative value; every other
    // slot shows a dim "-".
    if ((state == VL_SLOT_CONNECTED || state == VL_SLOT_READY) && ping >= 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d ms", capped(ping, kMaxShownMs));
        draw_text_right(2, text, 914, y, ping_colour(ping));
    } else {
        draw_text_right(2, "-", 914, y, col_ink_dim);
    }
}

bool any_slot_in(int32_t wanted) {
    for (int32_t state : vl.online.slot_state)
        if (state == wanted) return true;
    return false;
}

// The hint by its rules: host message, then set-up problems, then lobby progress.
// Returns null when the page shows no hint.
const char *hint_text(uint32_t *colour) {
    const vl_online_status &o = vl.online;
    *colour = col_ink_soft;
    // A host message takes priority over every other hint, including the port error.
    if (o.host_message[0]) {
        *colour = col_accent;
        return o.host_message;
    }
    switch (o.lobby_state) {
    case VL_LOBBY_NOT_CONNECTED:
        // The port is checked first, so a bad port shows as an error even before the address
        // prompt.
        if (!port_text_looks_valid(vl.fields[VL_FIELD_PORT])) {
            *colour = col_bad;
            return kNotePortRange;
        }
        // Only a joiner with an empty host field is asked for the address.
        if (vl.fields[VL_FIELD_HOST][0] || vl.role != kRoleJoin)
            return "Waiting for players. Share your address and port so others can join.";
        return "Type the host address to join.";
    case VL_LOBBY_WAITING:
        // With two or more connected slots, the waiting state falls through to the connected rule.
        // That rule shows a line only while some slot is connected but not yet ready.
        if (connected_slots() < 2) return "Waiting for players. Everybody presses Ready.";
        [[fallthrough]];
    case VL_LOBBY_CONNECTED:
        return any_slot_in(VL_SLOT_CONNECTED) ? "The game starts when everybody is ready." : nullptr;
    default:
        return nullptr;
    }
}

void paint_hint() {
    uint32_t colour = col_ink_soft;
    const char *hint = hint_text(&colour);
    if (!hint) return;
    // The hint is copied into a 160-byte local buffer, so anything past 159 bytes is cut before
    // draw_hint_lines sees it.
    char text[160];
    std::snprintf(text, sizeof text, "%s", hint);
    draw_hint_lines(text, 537, 306, colour);
}

void paint_quality() {
    const vl_online_status &o = vl.online;
    // An unknown quality reads as measuring and is drawn soft. The p95 figure appears only for a
    // measured quality with a non-negative value.
    const bool known = o.quality >= VL_QUALITY_MEASURING && o.quality <= VL_QUALITY_POOR;
    const int32_t q = known ? o.quality : VL_QUALITY_MEASURING;
    char text[64];
    if (q != VL_QUALITY_MEASURING && o.p95_ms >= 0)
        std::snprintf(text, sizeof text, "Connection: %s (p95 %d ms)", kQualityTexts[q], capped(o.p95_ms, kMaxShownMs));
    else
        std::snprintf(text, sizeof text, "Connection: %s", kQualityTexts[q]);
    draw_text(3, text, 537, 384, known ? kQualityColours[o.quality] : col_ink_soft);

    char pauses[48];
    // Capped at 9999 for the text; the caution colour follows the uncapped count.
    std::snprintf(pauses, sizeof pauses, "Pauses over 100 ms: %d", capped(o.pauses, kMaxShownPauses));
    draw_text(2, pauses, 537, 406, o.pauses > 0 ? col_caution : col_ink_soft);
}

void paint_address_caption() {
    const int32_t addresses = address_count();
    // With no address known, nothing is drawn in this slot.
    if (addresses == 0) return;
    const bool several = addresses > 1;
    draw_text(0, several ? "YOUR ADDRESSES  (UP/DOWN PICKS ONE)" : "YOUR ADDRESS", 537, 416, col_ink_soft);
}

} // namespace

void paint_online_page() {
    paint_header_band(kTitleOnline);
    draw_text(0, "CABLE LINK", text_width(6, kTitleOnline) + 154, 25, col_ink_soft);
    paint_state_chip();
    paint_connection_panel();
    paint_items(kLobbyHead);
    for (int32_t v = 0; v < kPlayerSlots; ++v) paint_lobby_row(v);
    fill_rect(521, 280, 409, 2, col_rule);
    paint_hint();
    // Both bottom lines sit below the hint at y 306: quality while in game, otherwise the address
    // caption.
    if (vl.online.lobby_state == VL_LOBBY_IN_GAME)
        paint_quality();
    else
        paint_address_caption();
}
