#!/usr/bin/env bash
# Builds Ondri and starts it on the DATA folder beside the program.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake --preset default
cmake --build --preset default
exec build/default/tools/ondri-chat "$@"
