#!/usr/bin/env bash
# Runs the real program under Xvfb and openbox on a fixture DATA folder: it
# waits out the splash, types a name and a sentence as a person would, opens
# the About box from the chat window's icon menu and closes everything
# again. Each of the four windows is saved as a PNG into OUT_DIR and checked:
# its size, its shape (which must show the whole window and nothing around
# it) and its pixels, which must be the skin picture wherever no text box or
# label lies over it.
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

for tool in xvfb-run Xvfb xauth openbox xdotool xwininfo xprop import \
  convert compare identify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: '$tool' is not installed (tools/deps.sh installs it)"
    exit 77
  fi
done

# The outer run starts the X server and waits; its own trap takes the whole
# process group down if the test is stopped half-way.
if [ "${ONDRI_SCREENSHOT_INNER:-}" != 1 ]; then
  export ONDRI_SCREENSHOT_INNER=1
  setsid xvfb-run -a -s "-screen 0 800x600x24 -noreset" \
    "$0" "$program" "$out_dir" &
  group=$!
  trap 'kill -TERM -- "-$group" 2>/dev/null || true' INT TERM
  status=0
  wait "$group" || status=$?
  kill -TERM -- "-$group" 2>/dev/null || true
  exit "$status"
fi

# ---- Inside the X server from here on. ----

work="$(mktemp -d)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

failures=0
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
mismatch() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Keep openbox, Qt and the program away from the user's own settings.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/share"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png

# The program finds DATA beside its executable, so it runs from a copy.
mkdir "$work/app" "$work/app/DATA"
cp "$program" "$work/app/ondri"
cp "$fixture"/*.data "$work/app/DATA/"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_MOVERESIZE; then
    break
  fi
  sleep 0.1
done
xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_MOVERESIZE ||
  fail "openbox did not come up (see $work/openbox.log)"

QT_QPA_PLATFORM=xcb "$work/app/ondri" >"$out_dir/ondri.log" 2>&1 &
app=$!
pids+=("$app")

# wait_window TITLE SECONDS: prints the id of the shown window of that title.
wait_window() {
  local id deadline=$((SECONDS + $2))
  while [ "$SECONDS" -le "$deadline" ]; do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" || true
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$app" 2>/dev/null || fail "the program ended while waiting for '$1'"
    sleep 0.1
  done
  fail "no window '$1' within $2 s"
}

# wait_gone TITLE SECONDS
wait_gone() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "window '$1' still shown after $2 s"
}

# geometry ID: prints "X Y WIDTH HEIGHT" of the window on the screen.
geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ { x = $NF }
    /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# shape ID: prints "X Y WIDTH HEIGHT" of the window's bounding shape,
# relative to the window; a window without a shape is its own rectangle.
shape() {
  xwininfo -shape -id "$1" | awk '
    /^ *Width:/ { w = $NF }
    /^ *Height:/ { h = $NF }
    /Window shape extents:/ {
      # WIDTHxHEIGHT followed by the offsets, each with its sign: 227x151+0-2
      match($NF, /^[0-9]+x[0-9]+/)
      split(substr($NF, 1, RLENGTH), d, "x")
      rest = substr($NF, RLENGTH + 1)
      match(rest, /^[+-][0-9]+/)
      sx = substr(rest, 1, RLENGTH) + 0
      sy = substr(rest, RLENGTH + 1) + 0
      shaped = 1
    }
    END {
      if (shaped) print sx, sy, d[1], d[2]
      else print 0, 0, w, h
    }'
}

# region_hash ID X Y W H: a checksum of the pixels of one area of a window.
region_hash() {
  import -window "$1" -crop "${4}x${5}+${2}+${3}" +repage rgb:- 2>/dev/null |
    md5sum | cut -d' ' -f1
}

# wait_typed ID X Y W H OLD SECONDS: waits until the text in that area has
# changed from OLD (a region_hash) and then stayed still for about a second,
# so that the typing has ended; prints the final hash.
wait_typed() {
  local id=$1 x=$2 y=$3 w=$4 h=$5 old=$6 deadline=$((SECONDS + $7))
  local now last="$6" still=0
  while [ "$SECONDS" -le "$deadline" ]; do
    sleep 0.3
    now="$(region_hash "$id" "$x" "$y" "$w" "$h")"
    if [ "$now" != "$old" ] && [ "$now" = "$last" ]; then
      still=$((still + 1))
      if [ "$still" -ge 3 ]; then
        echo "$now"
        return 0
      fi
    else
      still=0
    fi
    last="$now"
  done
  fail "the text at ${w}x${h}+${x}+${y} did not settle within $7 s"
}

# check_window NAME ID WIDTH HEIGHT [X,Y,W,H ...]: saves the window as
# NAME.png and checks it against the picture NAME.png of the skin. Areas
# listed after the size are covered by text boxes and labels and are left out
# of the pixel comparison. The picture may be smaller than the window (the
# splash's is); it lies at the window's top-left corner.
check_window() {
  local name=$1 id=$2 want_w=$3 want_h=$4
  shift 4
  local picture="$assets/$name.png" shot="$out_dir/$name.png"
  local x y w h sx sy sw sh pw ph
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

  read -r pw ph <<<"$(identify -format '%w %h' "$picture")"
  local draw=() area
  for area in "$@"; do
    IFS=, read -r ax ay aw ah <<<"$area"
    draw+=(-draw "rectangle $ax,$ay $((ax + aw - 1)),$((ay + ah - 1))")
  done
  # The picture may take a moment to be painted: compare a few times.
  local differing=unknown
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    import -window root -crop "${w}x${h}+${x}+${y}" +repage "$shot"
    convert "$shot" -crop "${pw}x${ph}+0+0" +repage +antialias \
      -fill magenta "${draw[@]}" -type TrueColor "$work/shot.png"
    convert "$picture" +antialias -fill magenta "${draw[@]}" \
      -type TrueColor "$work/want.png"
    differing="$(compare -metric AE "$work/shot.png" "$work/want.png" \
      null: 2>&1)" && break
    sleep 0.2
  done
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
wait_typed "$chat" "${out_box[@]}" "$opening" 15 >/dev/null
check_window chat "$chat" 227 151 9,22,185,13 9,43,209,99  # txtIn, txtOut

# About: the chat window's icon menu, entry "&About". The menu is one more
# window of the program; the key goes to it once it is up.
shown_before="$(xdotool search --onlyvisible --classname '^ondri$' | wc -l)"
xdotool mousemove --window "$chat" 10 9 click 1
for _ in $(seq 50); do
  [ "$(xdotool search --onlyvisible --classname '^ondri$' | wc -l)" -gt \
    "$shown_before" ] && break
  sleep 0.1
done
sleep 0.2
xdotool key a
about="$(wait_window "Ondri - About" 5)"
# txtMain, lblVersion
check_window about "$about" 174 195 25,95,122,72 58,77,95,13
# Its OK button hides it; the chat window's close button ends the program.
xdotool mousemove --window "$about" 86 179 click 1
wait_gone "Ondri - About" 5
xdotool mousemove --window "$chat" 218 9 click 1

status=""
for _ in $(seq 100); do
  if ! kill -0 "$app" 2>/dev/null; then
    status=0
    wait "$app" || status=$?
    break
  fi
  sleep 0.1
done
[ -n "$status" ] || fail "the program did not end after its close button"
[ "$status" = 0 ] || mismatch "the program ended with status $status"
log="$work/app/DATA/LOG.data"
for line in "'Mary' LOGGED IN" "QUESTION |hello there|" \
  "ANSWSER |Hello, Mary. How are you?|" "LOGGED OUT"; do
  grep -qF "$line" "$log" 2>/dev/null || mismatch "LOG.data lacks \"$line\""
done

[ "$failures" = 0 ] || fail "$failures check(s) failed"
echo "screenshots in $out_dir"
