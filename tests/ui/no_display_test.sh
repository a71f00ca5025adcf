#!/usr/bin/env bash
# Without a display, the desktop program and tools/run.sh each say so in one
# line that points to ondri-chat, and end with status 1; run.sh before it
# builds anything. --version still works.
#
#   no_display_test.sh PROGRAM RUN_SH
set -euo pipefail
program="$1"
run_sh="$2"
failures=0

check() {
  local name=$1 status=0 output
  shift
  output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" 2>&1)" ||
    status=$?
  if [ "$status" != 1 ] || [ "$(printf '%s\n' "$output" | wc -l)" != 1 ] ||
    [[ "$output" != *"no display"*"ondri-chat"* ]]; then
    echo "FAIL: $name ended with $status and said: $output" >&2
    failures=$((failures + 1))
  else
    echo "$name: $output"
  fi
}

check ondri "$program"
check run.sh timeout 20 "$run_sh"
version="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" \
  --version 2>&1)" || {
  echo "FAIL: --version without a display: $version" >&2
  failures=$((failures + 1))
}
[ "$failures" = 0 ]
