// Narration: what the window shows, spoken through a speech backend (speech.h) when the
// host turned it on. Off, a run loads no backend, builds no text and does nothing per pass.
#pragma once

// At the start of every vl_run: forgets the last run's utterance.
void narration_begin_run();
// Once the window and the first page exist: resolves the mode and opens speech. A backend
// that cannot start is reported (stderr and vl_last_error) and the run goes on silent.
void narration_start();
// After each pass's events and poll, while vl.narration.active: speaks what changed.
void narrate_changes();
// At the run's end: closes speech.
void narration_end();
// After a settings write that succeeded: the run's narration failure, if any, is the
// last error again.
void restate_narration_failure();
