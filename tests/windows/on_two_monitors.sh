#!/usr/bin/env bash
# Runs a Windows test program under Wine on a desktop of two monitors side by side: 1280x720,
# and 1024x768 to its right. Only in the display stage (SDL_VIDEODRIVER=windows on a
# display); elsewhere it says so and exits 77, which ctest reports as skipped.
# How the two come about: Xvfb's one screen is split into two RandR monitors
# (scripts/with-display.sh --monitor), which the server reports as two Xinerama heads.
# Wine's RandR reading gives a monitor per output, and Xvfb has one, so Wine is told to read
# Xinerama instead (X11 Driver, UseXRandR=N). Wine learns its monitors once per session, so
# the program runs in a session of its own: a copy of the stage's prefix, with its own
# wineserver. The program is told to expect two displays (VORLA_EXPECT_DISPLAYS=2).
# Usage: on_two_monitors.sh WINE COMMAND [ARGUMENT...]   (COMMAND: the program as ctest starts it)
set -euo pipefail
if [ "${SDL_VIDEODRIVER:-}" != windows ] || [ -z "${DISPLAY:-}" ] || [ -z "${WINEPREFIX:-}" ]; then
  echo "SKIPPED: needs the display stage of scripts/windows-test.sh --display"
  exit 77
fi
wine=$1
shift
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
root=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d /tmp/vorla-two-monitors.XXXXXX)
trap 'WINEPREFIX=$work/prefix "$wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cp -a "$WINEPREFIX" "$work/prefix"
export WINEPREFIX=$work/prefix
env -u DISPLAY "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null
"$wineserver" -w  # the setting on disk, and no session left that knows the old monitors
VORLA_EXPECT_DISPLAYS=2 "$root/scripts/with-display.sh" --screen 2304x768x24 \
  --monitor 1280x720+0+0 --monitor 1024x768+1280+0 "$@"
