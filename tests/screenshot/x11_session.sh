# Shared by the scripts that run the real program under Xvfb and openbox.
# Source it, then:
#
#   x11_require_tools TOOL...     # exits 77 (skipped) when one is missing
#   x11_enter "$0" ARGS...        # re-runs the script inside an X server
#   x11_setup                     # work folder, private HOME, openbox
#   x11_start_program PROGRAM DATA_DIR LOG [OPTION...]
#
# and use the helpers below (wait_window, geometry, ...). After x11_setup,
# $work is a temporary folder removed at exit and $app the program's pid
# once it is started; fail ends the script, mismatch counts a failed check
# in $failures.
# shellcheck shell=bash

x11_require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: '$tool' is not installed (tools/deps.sh installs it)"
      exit 77
    fi
  done
}

# x11_enter SCRIPT ARGS...: outside the X server, starts one (800x600, or
# the size in $X11_SCREEN, "1920x1080") and runs SCRIPT ARGS... in it, then
# exits with its status; inside, returns.
# The outer run's trap takes the whole process group down if the test is
# stopped half-way.
x11_enter() {
  if [ "${ONDRI_X11_INNER:-}" = 1 ]; then
    return 0
  fi
  export ONDRI_X11_INNER=1
  setsid xvfb-run -a -s "-screen 0 ${X11_SCREEN:-800x600}x24 -noreset" "$@" &
  local group=$!
  trap 'kill -TERM -- "-$group" 2>/dev/null || true' INT TERM
  local status=0
  wait "$group" || status=$?
  kill -TERM -- "-$group" 2>/dev/null || true
  exit "$status"
}

work=""
app=""
app_status=""
pids=()
failures=0

x11_cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  [ -n "$work" ] && rm -rf "$work"
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mismatch() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# x11_setup: the work folder, a HOME and XDG folders of its own (openbox, Qt
# and the program stay away from the user's settings), and openbox, up and
# managing windows.
x11_setup() {
  work="$(mktemp -d)"
  trap x11_cleanup EXIT
  trap 'exit 143' INT TERM
  export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
  export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/share"
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
  mkdir -m 700 "$XDG_RUNTIME_DIR"

  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  pids+=($!)
  local _
  for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_MOVERESIZE; then
      return 0
    fi
    sleep 0.1
  done
  fail "openbox did not come up (see $work/openbox.log)"
}

# x11_start_program PROGRAM DATA_DIR LOG [OPTION...]: runs a copy of PROGRAM
# from $work/app with a copy of DATA_DIR's *.data files as its DATA folder
# (the program finds DATA beside its executable) and the OPTIONs, its output
# into LOG.
x11_start_program() {
  mkdir -p "$work/app/DATA"
  cp "$1" "$work/app/ondri"
  cp "$2"/*.data "$work/app/DATA/"
  QT_QPA_PLATFORM=xcb "$work/app/ondri" "${@:4}" >"$3" 2>&1 &
  app=$!
  pids+=("$app")
}

# x11_wait_exit SECONDS: waits for the program to end and sets $app_status
# to its exit status (run it in this shell: the program is its child).
x11_wait_exit() {
  local _
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$app" 2>/dev/null; then
      app_status=0
      wait "$app" || app_status=$?
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end within $1 s"
}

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

# open_icon_menu_entry ID KEY: clicks the window's icon (10,9), waits for
# its popup menu (one more window of the program) and presses KEY in it.
open_icon_menu_entry() {
  local id=$1 key=$2 before _
  before="$(xdotool search --onlyvisible --classname '^ondri$' | wc -l)"
  xdotool mousemove --window "$id" 10 9 click 1
  for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --classname '^ondri$' | wc -l)" -gt \
      "$before" ] && break
    sleep 0.1
  done
  sleep 0.2
  xdotool key "$key"
}

# x11_picture_difference SHOT PICTURE W H X Y [AREA...]: grabs the W x H
# window at X,Y into SHOT and prints how many pixels of its top-left part the
# size of PICTURE differ from PICTURE, with each AREA ("x,y,w,h", picture
# pixels: the text boxes) masked in both. The picture may take a moment to
# be painted, so it compares a few times; a differing grab stays in
# $work/shot.png and $work/want.png.
x11_picture_difference() {
  local shot="$1" picture="$2" w="$3" h="$4" x="$5" y="$6"
  shift 6
  local pw ph
  read -r pw ph <<<"$(identify -format '%w %h' "$picture")"
  local draw=() area ax ay aw ah
  for area in "$@"; do
    IFS=, read -r ax ay aw ah <<<"$area"
    draw+=(-draw "rectangle $ax,$ay $((ax + aw - 1)),$((ay + ah - 1))")
  done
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
  echo "$differing"
}
