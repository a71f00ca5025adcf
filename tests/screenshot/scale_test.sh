#!/usr/bin/env bash
# Runs the real program with --scale 2 under Xvfb and openbox: the splash,
# the login and the chat window must be twice their logical size on the X
# screen, shaped to exactly their area, and show the @2x skin pictures pixel
# for pixel wherever no text box lies over them.
#
#   scale_test.sh PROGRAM OUT_DIR
#
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 PROGRAM OUT_DIR" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"
out_dir="$2"
assets="$here/../../assets"
fixture="$here/fixture_data"

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"
x11_require_tools xvfb-run Xvfb xauth openbox xdotool xwininfo xprop import \
  convert compare identify
x11_enter "$0" "$program" "$out_dir"

# ---- Inside the X server from here on. ----

x11_setup
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png
# Qt's own variable must not decide the scale here: the option does.
unset QT_SCALE_FACTOR
x11_start_program "$program" "$fixture" "$out_dir/ondri.log" --scale 2

# check_window NAME ID WIDTH HEIGHT [X,Y,W,H ...]: sizes and areas in X
# pixels. Saves the window as NAME.png, checks its size, that its shape is
# the whole window, and its pixels against the skin's NAME@2x.png outside
# the listed areas (text boxes).
check_window() {
  local name=$1 id=$2 want_w=$3 want_h=$4
  shift 4
  local picture="$assets/$name@2x.png" shot="$out_dir/$name.png"
  local x y w h sx sy sw sh
  read -r x y w h <<<"$(geometry "$id")"
  if [ "$w" != "$want_w" ] || [ "$h" != "$want_h" ]; then
    mismatch "$name: window is ${w}x${h}, want ${want_w}x${want_h}"
  fi
  read -r sx sy sw sh <<<"$(shape "$id")"
  if [ "$sx" != 0 ] || [ "$sy" != 0 ] || [ "$sw" != "$w" ] ||
    [ "$sh" != "$h" ]; then
    mismatch "$name: shape ${sw}x${sh} at $sx,$sy is not the ${w}x${h} window"
  fi
  local differing
  differing="$(x11_picture_difference "$shot" "$picture" "$w" "$h" "$x" "$y" \
    "$@")"
  if [ "$differing" != 0 ]; then
    compare "$work/shot.png" "$work/want.png" "$out_dir/$name-diff.png" \
      2>/dev/null || true
    mismatch "$name: $differing pixels differ from $name@2x.png"
  fi
  echo "$name: window ${w}x${h}, shape ${sw}x${sh}, $differing pixels differ"
}

splash="$(wait_window "Ondri" 10)"
check_window splash "$splash" 650 330

login="$(wait_window "Ondri - Login" 10)"
check_window login "$login" 348 84 82,42,200,26  # txtIn
xdotool mousemove --window "$login" 180 54 click 1
sleep 0.3
xdotool type --delay 120 "mary"
xdotool key Return

wait_gone "Ondri - Login" 5
chat="$(wait_window "Ondri" 5)"
# txtIn, txtOut
check_window chat "$chat" 454 302 18,44,370,26 18,86,418,198
# The close button, at (218, 9) in logical pixels.
xdotool mousemove --window "$chat" 436 18 click 1

x11_wait_exit 10
[ "$app_status" = 0 ] || mismatch "the program ended with status $app_status"
[ "$failures" = 0 ] || fail "$failures check(s) failed"
echo "screenshots in $out_dir"
