#!/usr/bin/env bash
# Builds the programs (the release preset, into build/release) and starts
# the desktop program on the DATA folder beside it. Without a display it
# says so and points to the console front end, before building anything.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] &&
  [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "ondri: no display to open a window on; for a chat in this terminal, build with 'cmake --preset release && cmake --build --preset release' and run build/release/tools/ondri-chat" >&2
  exit 1
fi
tools/deps.sh run
# Warnings do not stop a user's build; tools/test.sh and tools/package.sh
# keep them errors.
cmake --preset release -DONDRI_WERROR=OFF
cmake --build --preset release
exec build/release/ui/ondri "$@"
