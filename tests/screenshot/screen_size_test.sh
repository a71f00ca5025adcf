#!/usr/bin/env bash
# Runs the real program on a large X screen that reports no density, with
# no --scale: the windows must come up at the size that suits the screen,
# painted from the @2x pictures. On a 1920x1080 screen (scale 2) it then
# picks 1x from the icon menu's Size entry, and the next run must start at
# that size.
#
#   screen_size_test.sh PROGRAM OUT_DIR WIDTHxHEIGHT SCALE
#
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 PROGRAM OUT_DIR WIDTHxHEIGHT SCALE" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"
out_dir="$2"
export X11_SCREEN="$3"
scale="$4"
assets="$here/../../assets"

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"
x11_require_tools xvfb-run Xvfb xauth openbox xdotool xwininfo xprop import \
  convert compare identify
x11_enter "$0" "$program" "$out_dir" "$3" "$4"

# ---- Inside the X server from here on. ----

x11_setup
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png
unset QT_SCALE_FACTOR

# times N: the logical size N in X pixels at $scale.
times() { awk -v n="$1" -v s="$scale" 'BEGIN { printf "%d", n * s + 0.5 }'; }

# check_size NAME ID WIDTH HEIGHT: the window's size in X pixels, saved as
# NAME.png.
check_size() {
  local x y w h
  read -r x y w h <<<"$(geometry "$2")"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$out_dir/$1.png"
  if [ "$w" != "$3" ] || [ "$h" != "$4" ]; then
    mismatch "$1: window is ${w}x${h} on a $X11_SCREEN screen, want ${3}x${4}"
  fi
  echo "$1: ${w}x${h}"
}

# check_sharp NAME: the title strip of NAME.png is nearer to the @2x
# picture brought to the window's size than to the 1x one enlarged.
check_sharp() {
  local shot="$out_dir/$1.png" w h strip from2 from1
  read -r w h <<<"$(identify -format '%w %h' "$shot")"
  strip="${w}x$(times 11)+0+0"
  convert "$assets/$1@2x.png" -resize "${w}x${h}!" -crop "$strip" +repage \
    "$work/from2.png"
  convert "$assets/$1.png" -filter point -resize "${w}x${h}!" -crop "$strip" \
    +repage "$work/from1.png"
  convert "$shot" -crop "$strip" +repage "$work/strip.png"
  from2="$(compare -metric RMSE "$work/strip.png" "$work/from2.png" null: \
    2>&1 | cut -d' ' -f1)" || true
  from1="$(compare -metric RMSE "$work/strip.png" "$work/from1.png" null: \
    2>&1 | cut -d' ' -f1)" || true
  if ! awk -v a="$from2" -v b="$from1" 'BEGIN { exit !(a < b) }'; then
    mismatch "$1: the title strip is the 1x picture enlarged ($from1) rather than the @2x one ($from2)"
  fi
  echo "$1: differs from the @2x picture by $from2, from the 1x one by $from1"
}

x11_start_program "$program" "$here/fixture_data" "$out_dir/ondri.log"
login="$(wait_window "Ondri - Login" 10)"
check_size login "$login" "$(times 174)" "$(times 42)"
check_sharp login
xdotool type --delay 50 "mary"
xdotool key Return
wait_gone "Ondri - Login" 5
chat="$(wait_window "Ondri" 5)"
sleep 1
check_size chat "$chat" "$(times 227)" "$(times 151)"
check_sharp chat

if [ "$scale" = 2 ]; then
  # Size, then 1x, from the icon menu (the icon lies at 10,9 logical).
  xdotool mousemove --window "$chat" "$(times 10)" "$(times 9)" click 1
  sleep 0.5
  xdotool key s
  sleep 0.3
  xdotool key 1
  sleep 1
  chat="$(wait_window "Ondri" 5)"
  check_size chat-1x "$chat" 227 151
  xdotool key ctrl+q
  x11_wait_exit 10

  # The next run keeps the choice for this screen.
  x11_start_program "$program" "$here/fixture_data" "$out_dir/ondri.log"
  login="$(wait_window "Ondri - Login" 10)"
  check_size login-kept "$login" 174 42
fi
xdotool key ctrl+q
x11_wait_exit 10
[ "$app_status" = 0 ] || mismatch "the program ended with status $app_status"
[ "$failures" = 0 ] || fail "$failures check(s) failed"
echo "screenshots in $out_dir"
