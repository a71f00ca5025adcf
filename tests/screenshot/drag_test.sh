#!/usr/bin/env bash
# Drags windows by their title strips under Xvfb and openbox, with each
# mouse button in turn: the window follows the pointer while the button is
# held and stays put once it is released; a tap moves nothing. The login window is dragged
# first, then the chat window after logging in.
#
#   drag_test.sh PROGRAM
#
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"
x11_require_tools xvfb-run Xvfb xauth openbox xdotool xwininfo xprop
x11_enter "$0" "$program"

# ---- Inside the X server from here on. ----

x11_setup
x11_start_program "$program" "$here/fixture_data" "$work/ondri.log"

# position ID: prints "X Y" of the window on the screen.
position() {
  local x y _
  read -r x y _ <<<"$(geometry "$1")"
  echo "$x $y"
}

# settle ID X Y: moves the window to X,Y, away from the screen's edges.
settle() {
  xdotool windowmove "$1" "$2" "$3"
  sleep 0.3
}

# drag NAME ID BUTTON GRIP_X GRIP_Y: presses BUTTON on the title strip at
# GRIP (window coordinates), moves the pointer by 40,30 in two steps and
# releases; the window must have moved with it. Then the pointer moves on by
# 50,40 with no button held, and the window must stay where it is.
drag() {
  local name=$1 id=$2 button=$3 gx=$4 gy=$5
  local x0 y0 x1 y1 x2 y2
  settle "$id" 200 150
  read -r x0 y0 <<<"$(position "$id")"
  xdotool mousemove --window "$id" "$gx" "$gy"
  sleep 0.2
  xdotool mousedown "$button"
  sleep 0.3
  xdotool mousemove_relative -- 20 15
  sleep 0.2
  xdotool mousemove_relative -- 20 15
  sleep 0.3
  read -r x1 y1 <<<"$(position "$id")"
  xdotool mouseup "$button"
  sleep 0.3
  xdotool mousemove_relative -- 50 40
  sleep 0.5
  read -r x2 y2 <<<"$(position "$id")"
  if [ "$x1" != $((x0 + 40)) ] || [ "$y1" != $((y0 + 30)) ]; then
    mismatch "$name, button $button: held, the window went from $x0,$y0 to $x1,$y1, want $((x0 + 40)),$((y0 + 30))"
  fi
  if [ "$x2" != "$x1" ] || [ "$y2" != "$y1" ]; then
    mismatch "$name, button $button: after the release the window still followed the pointer, from $x1,$y1 to $x2,$y2"
  fi
  echo "$name, button $button: $x0,$y0 -> $x1,$y1 held -> $x2,$y2 released"
}

# tap NAME ID GRIP_X GRIP_Y: a left click with no movement on the title
# strip; the pointer then moves on with no button held, and the window must
# not follow it.
tap() {
  local x0 y0 x1 y1
  settle "$2" 200 150
  read -r x0 y0 <<<"$(position "$2")"
  xdotool mousemove --window "$2" "$3" "$4" click 1
  sleep 0.3
  xdotool mousemove_relative -- 50 40
  sleep 0.5
  read -r x1 y1 <<<"$(position "$2")"
  if [ "$x1" != "$x0" ] || [ "$y1" != "$y0" ]; then
    mismatch "$1: after a tap on the title the window followed the pointer, from $x0,$y0 to $x1,$y1"
  fi
  echo "$1, tap: $x0,$y0 -> $x1,$y1"
}

# Left, middle and right: buttons 1, 2 and 3.
login="$(wait_window "Ondri - Login" 10)"
for button in 1 2 3; do
  drag login "$login" "$button" 90 8
done
tap login "$login" 90 8

# Log in and drag the chat window while nothing is typed.
xdotool mousemove --window "$login" 90 27 click 1
sleep 0.3
xdotool type --delay 50 "mary"
xdotool key Return
wait_gone "Ondri - Login" 5
chat="$(wait_window "Ondri" 5)"
sleep 2
for button in 3 2 1; do
  drag chat "$chat" "$button" 120 8
done
tap chat "$chat" 120 8

xdotool mousemove --window "$chat" 218 9 click 1
x11_wait_exit 10
[ "$app_status" = 0 ] || mismatch "the program ended with status $app_status"
[ "$failures" = 0 ] || fail "$failures check(s) failed"
echo "dragging works with every button"
