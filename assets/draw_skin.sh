#!/usr/bin/env bash
# Draws the skin artwork: compiles draw_skin.cpp against Qt 6 and writes
# splash.png, login.png, chat.png, chat_busy.png (the chat window while
# Ondri types), about.png, history.png, icon.png and pointer.png, each also
# at twice the size as NAME@2x.png, into assets/ (or into the folder given as
# the first argument). The version on
# the splash comes from the root CMakeLists.txt.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here}"

version="$(sed -n 's/^project(Ondri VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")"
if [ -z "$version" ]; then
  echo "draw_skin.sh: no version in $here/../CMakeLists.txt" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046  # pkg-config prints several words on purpose
g++ -std=c++20 -O1 -fPIC -Wall -Wextra -Werror "$here/draw_skin.cpp" \
  -o "$work/draw_skin" $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$out"
QT_QPA_PLATFORM=offscreen "$work/draw_skin" "$out" "$version"
