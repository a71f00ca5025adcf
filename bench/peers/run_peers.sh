#!/bin/sh
# Installs the peer engines and measures them beside Ondri on generated
# brains of 1,000 to 1,000,000 lines, writing the table into
# bench/FIGURES.md. RiveScript-js and elizabot come from the npm registry
# (into the build folder), Perl RiveScript from Debian's
# librivescript-perl; they run as black boxes, one process each.
#
#   bench/peers/run_peers.sh [BUILD_DIR]   (default build/default)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/default"}
modules="$build/peers"

mkdir -p "$modules"
npm install --prefix "$modules" --no-audit --no-fund --no-save --silent \
  rivescript@2.2.1 elizabot@0.0.3
if ! perl -MRiveScript -e 1 2>/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get install -y librivescript-perl
  else
    sudo apt-get install -y librivescript-perl
  fi
fi
cmake --build "$build" --target ondri-chat ondri_make_brain
chat=$(find "$build" -name ondri-chat -type f -perm -u+x | head -n 1)
python3 "$root/bench/peers/compare_peers.py" --build "$build" --chat "$chat" \
  --modules "$modules" --data "$root/data" --figures "$root/bench/FIGURES.md"
