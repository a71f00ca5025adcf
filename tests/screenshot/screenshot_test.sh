#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox on a fixture DATA folder: it
# waits out the splash, types a name and a sentence as a person would, opens
# the About box from the chat window's icon menu and the history with Ctrl+H,
# and closes everything again. Each of the five windows (the chat window also
# while it types) is saved as a PNG into OUT_DIR and checked: its size, its
# shape (which must show the whole window and nothing around it) and its
# pixels, which must be the skin picture wherever no text box or label lies
# over it.
#
#   screenshot_test.sh PROGRAM OUT_DIR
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
x11_start_program "$program" "$fixture" "$out_dir/ondri.log"

# check_window NAME ID WIDTH HEIGHT [X,Y,W,H ...]: saves the window as
# NAME.png and checks it against the picture NAME.png of the skin. Areas
# listed after the size are covered by text boxes and labels and are left out
# of the pixel comparison. The picture may be smaller than the window (the
# splash's is); it lies at the window's top-left corner.
check_window() {
  local name=$1 id=$2 want_w=$3 want_h=$4
  shift 4
  local picture="$assets/$name.png" shot="$out_dir/$name.png"
  local x y w h sx sy sw sh
  read -r x y w h <<<"$(geometry "$id")"
  if [ "$w" != "$want_w" ] || [ "$h" != "$want_h" ]; then
    mismatch "$name: window is ${w}x${h}, want ${want_w}x${want_h}"
  fi
  # Visible part of the shape: it must be the whole window, no less.
  read -r sx sy sw sh <<<"$(shape "$id")"
  local vx0=$((sx > 0 ? sx : 0)) vy0=$((sy > 0 ? sy : 0))
  local vx1=$((sx + sw < w ? sx + sw : w)) vy1=$((sy + sh < h ? sy + sh : h))
  if [ "$vx0" != 0 ] || [ "$vy0" != 0 ] || [ "$vx1" != "$w" ] ||
    [ "$vy1" != "$h" ]; then
    mismatch "$name: shape ${sw}x${sh} at $sx,$sy does not cover the ${w}x${h} window"
  fi

  local differing
  differing="$(x11_picture_difference "$shot" "$picture" "$w" "$h" "$x" "$y" \
    "$@")"
  if [ "$differing" != 0 ]; then
    compare "$work/shot.png" "$work/want.png" "$out_dir/$name-diff.png" \
      2>/dev/null || true
    mismatch "$name: $differing pixels differ from the skin picture (see $out_dir/$name-diff.png)"
  fi
  echo "$name: window ${w}x${h} at $x,$y, shape ${sw}x${sh}, $differing pixels differ"
}

# Splash: up for three seconds, then the login.
splash="$(wait_window "Ondri" 10)"
check_window splash "$splash" 325 165

login="$(wait_window "Ondri - Login" 10)"
check_window login "$login" 174 42 41,21,100,13  # txtIn
# Click into the name box, type the name and press Enter.
xdotool mousemove --window "$login" 90 27 click 1
sleep 0.3
xdotool type --delay 120 "mary"
xdotool key Return

# Chat: the opening line types itself out, then a sentence and its reply.
wait_gone "Ondri - Login" 5
chat="$(wait_window "Ondri" 5)"
out_box=(9 43 209 99)  # txtOut
opening="$(wait_typed "$chat" "${out_box[@]}" none 15)"
xdotool mousemove --window "$chat" 100 28 click 1
sleep 0.3
xdotool type --delay 110 "hello there"
xdotool key Return
# While the reply is typed (about two seconds) the window has its busy look.
check_window chat_busy "$chat" 227 151 9,22,185,13 9,43,209,99
wait_typed "$chat" "${out_box[@]}" "$opening" 15 >/dev/null
check_window chat "$chat" 227 151 9,22,185,13 9,43,209,99  # txtIn, txtOut

# About: the chat window's icon menu, entry "&About". The menu is one more
# window of the program; the key goes to it once it is up.
open_icon_menu_entry "$chat" a
about="$(wait_window "Ondri - About" 5)"
# txtMain, lblVersion
check_window about "$about" 174 195 25,95,122,72 58,77,95,13
# Its OK button hides it.
xdotool mousemove --window "$about" 86 179 click 1
wait_gone "Ondri - About" 5

# History: Ctrl+H in the chat window; it lists the conversation so far.
xdotool mousemove --window "$chat" 100 28 click 1
sleep 0.3
xdotool key ctrl+h
history="$(wait_window "Ondri - History" 5)"
check_window history "$history" 325 260 9,22,307,229  # txtHistory
# Its close glyph hides it; the chat window's close button ends the program.
xdotool mousemove --window "$history" 316 9 click 1
wait_gone "Ondri - History" 5
xdotool mousemove --window "$chat" 218 9 click 1

x11_wait_exit 10
[ "$app_status" = 0 ] || mismatch "the program ended with status $app_status"
log="$work/app/DATA/LOG.data"
for line in "'Mary' LOGGED IN" "QUESTION |hello there|" \
  "ANSWSER |Hello, Mary. How are you?|" "LOGGED OUT"; do
  grep -qF "$line" "$log" 2>/dev/null || mismatch "LOG.data lacks \"$line\""
done

[ "$failures" = 0 ] || fail "$failures check(s) failed"
echo "screenshots in $out_dir"
