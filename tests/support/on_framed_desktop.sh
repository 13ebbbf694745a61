#!/usr/bin/env bash
# Runs a test program on a desktop a player has: an X screen of its own (1920x1080, from
# scripts/with-display.sh) with a real window manager (openbox) that frames windows, and
# two panels holding strips of the screen (a dock of 32 px at the top and one of 56 px at
# the bottom, made by the strut_dock helper), so that the work area is 0,32 1920x992. The
# program starts once the manager runs and the work area is that; both are polled for, up
# to 30 s. Only in the display stage, where SDL_VIDEODRIVER is x11; elsewhere it says so and
# exits 77, which ctest reports as skipped.
# Usage: on_framed_desktop.sh STRUT_DOCK PROGRAM [ARGUMENT...]
set -euo pipefail
if [ "${SDL_VIDEODRIVER:-}" != x11 ]; then
  echo "SKIPPED: needs SDL_VIDEODRIVER=x11 (the display stage of ./test)"
  exit 77
fi
[ $# -ge 2 ] || { echo "usage: $0 STRUT_DOCK PROGRAM [ARGUMENT...]" >&2; exit 2; }
if [ "${VORLA_FRAMED_DESKTOP:-}" != 1 ]; then
  for tool in openbox xprop wmctrl; do
    command -v "$tool" >/dev/null || { echo "on_framed_desktop: $tool is not installed" >&2; exit 2; }
  done
  VORLA_FRAMED_DESKTOP=1 exec "$(dirname "$0")/../../scripts/with-display.sh" --screen 1920x1080x24 "$0" "$@"
fi

dock=$1
shift
home=$(mktemp -d /tmp/framed-desktop.XXXXXX)
pids=()
stop() {
  for pid in ${pids[@]+"${pids[@]}"}; do kill "$pid" 2>/dev/null || true; done
  for pid in ${pids[@]+"${pids[@]}"}; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}
trap stop EXIT

"$dock" top 32 & pids+=($!)
"$dock" bottom 56 & pids+=($!)
# A home of its own: openbox reads no one's configuration but its default one.
HOME=$home openbox --sm-disable >"$home/openbox.log" 2>&1 & pids+=($!)

want="0, 32, 1920, 992"
deadline=$((SECONDS + 30))
until wmctrl -m 2>/dev/null | grep -q '^Name: Openbox' &&
      xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= $want\(,\|$\)"; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "on_framed_desktop: no openbox with the work area $want within 30 s" >&2
    xprop -root _NET_WORKAREA >&2 || true
    cat "$home/openbox.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "on_framed_desktop: openbox runs on $DISPLAY, work area $want"
code=0
"$@" || code=$?
exit "$code"
