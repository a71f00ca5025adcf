#!/usr/bin/env bash
# Drives the real program from the keyboard under Xvfb and openbox, as a
# user would: a blank name is refused; Enter while a reply is typed shows it
# whole and sends the next sentence, nothing glued; Enter and Esc close the
# About box, Esc the history; a log that cannot be written is told in a note
# beside the chat window that takes no focus; Ctrl+Q from the history ends
# the run.
#
#   keys_test.sh PROGRAM OUT_DIR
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

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"
x11_require_tools xvfb-run Xvfb xauth openbox xdotool xwininfo xprop import
x11_enter "$0" "$program" "$out_dir"

# ---- Inside the X server from here on. ----

x11_setup
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png
x11_start_program "$program" "$here/fixture_data" "$out_dir/ondri.log"
log="$work/app/DATA/LOG.data"

# shown TITLE: whether a window of that title is shown.
shown() { [ -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ]; }

login="$(wait_window "Ondri - Login" 10)"
sleep 0.5
xdotool key space space Return
sleep 1
shown "Ondri - Login" || mismatch "a blank name was taken"
xdotool key BackSpace BackSpace
xdotool type --delay 50 "mary"
xdotool key Return
wait_gone "Ondri - Login" 5
chat="$(wait_window "Ondri" 5)"
out_box=(9 43 209 99)  # txtOut
opening="$(wait_typed "$chat" "${out_box[@]}" none 15)"

# A sentence, and while its reply is typed the next one over it.
xdotool type --delay 50 "hello there"
xdotool key Return
sleep 0.6
xdotool type --delay 50 "tell me"
xdotool key Return
wait_typed "$chat" "${out_box[@]}" "$opening" 15 >/dev/null
for line in "QUESTION |hello there|" "ANSWSER |Hello, Mary. How are you?|" \
  "QUESTION |tell me|"; do
  [ "$(grep -cF "$line" "$log")" = 1 ] ||
    mismatch "LOG.data holds \"$line\" $(grep -cF "$line" "$log") times, want once"
done
[ "$(grep -c "QUESTION" "$log")" = 2 ] ||
  mismatch "$(grep -c "QUESTION" "$log") sentences sent, want 2 (none glued)"

# About by the keyboard, closed with Enter, then with Esc.
for key in Return Escape; do
  open_icon_menu_entry "$chat" a
  wait_window "Ondri - About" 5 >/dev/null
  sleep 0.3
  xdotool key "$key"
  wait_gone "Ondri - About" 5
done

# The history, closed with Esc.
xdotool key ctrl+h
wait_window "Ondri - History" 5 >/dev/null
sleep 0.3
xdotool key Escape
wait_gone "Ondri - History" 5

# The log cannot be written: a folder stands in its place.
rm "$log"
mkdir "$log"
xdotool key ctrl+a
xdotool type --delay 50 "hello"
xdotool key Return
note="$(wait_window "Ondri - Problem" 10)"
import -window root "$out_dir/problem.png"
read -r nx ny nw nh <<<"$(geometry "$note")"
read -r cx cy cw ch <<<"$(geometry "$chat")"
if [ $((ny + nh)) -gt "$cy" ] && [ "$ny" -lt $((cy + ch)) ] &&
  [ $((nx + nw)) -gt "$cx" ] && [ "$nx" -lt $((cx + cw)) ]; then
  mismatch "the note (${nw}x${nh}+$nx+$ny) covers the chat window (${cw}x${ch}+$cx+$cy)"
fi
focus="$(xdotool getwindowfocus)"
[ "$focus" = "$chat" ] || mismatch "the note took the focus ($focus, not $chat)"
echo "note ${nw}x${nh}+$nx+$ny beside the chat window ${cw}x${ch}+$cx+$cy"

# Ctrl+Q from the history ends the run.
xdotool key ctrl+h
wait_window "Ondri - History" 5 >/dev/null
sleep 0.3
xdotool key ctrl+q
x11_wait_exit 10
[ "$app_status" = 0 ] || mismatch "the program ended with status $app_status"
[ "$failures" = 0 ] || fail "$failures check(s) failed"
echo "screenshots in $out_dir"
