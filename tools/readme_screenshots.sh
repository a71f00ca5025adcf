#!/usr/bin/env bash
# Takes the README's screenshots: runs the built program under Xvfb and
# openbox on a copy of the shipped DATA folder, logs in and has a short
# conversation as a person would, then saves the chat window as
# assets/readme-chat.png and the history window as assets/readme-history.png.
#
#   tools/readme_screenshots.sh [PROGRAM]   # default build/default/ui/ondri
#
# Needs what the screenshot test needs (tools/deps.sh installs it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/default/ui/ondri}")"
if [ ! -x "$program" ]; then
  echo "readme_screenshots.sh: no program at $program (build it first)" >&2
  exit 1
fi

# shellcheck source=../tests/screenshot/x11_session.sh
. "$root/tests/screenshot/x11_session.sh"
x11_require_tools xvfb-run Xvfb xauth openbox xdotool xwininfo xprop import
x11_enter "$0" "$program"

# ---- Inside the X server from here on. ----

x11_setup
x11_start_program "$program" "$root/data" "$work/ondri.log"

# shot ID FILE: saves the window as it is on the screen.
shot() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
  echo "wrote $2 (${w}x${h})"
}

out_box=(9 43 209 99)  # the chat window's txtOut

login="$(wait_window "Ondri - Login" 10)"
xdotool mousemove --window "$login" 90 27 click 1
sleep 0.3
xdotool type --delay 80 "sam"
xdotool key Return
wait_gone "Ondri - Login" 5
chat="$(wait_window "Ondri" 5)"
# The chat window on the left, so that the history opens beside it.
xdotool windowmove "$chat" 40 120
last="$(wait_typed "$chat" "${out_box[@]}" none 20)"

for sentence in "hi!" "my favourite colour is green" \
  "i have a dog called Biscuit"; do
  xdotool mousemove --window "$chat" 100 28 click 1
  sleep 0.2
  xdotool key ctrl+a
  xdotool type --delay 60 "$sentence"
  xdotool key Return
  last="$(wait_typed "$chat" "${out_box[@]}" "$last" 20)"
done
shot "$chat" "$root/assets/readme-chat.png"

xdotool key ctrl+h
history="$(wait_window "Ondri - History" 5)"
sleep 0.5
shot "$history" "$root/assets/readme-history.png"

xdotool mousemove --window "$chat" 218 9 click 1
x11_wait_exit 10
