#!/usr/bin/env bash
# Builds Ondri and starts the desktop program on the DATA folder beside it.
# (The console front end is build/default/tools/ondri-chat.)
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/ui/ondri "$@"
