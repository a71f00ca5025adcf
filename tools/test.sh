#!/usr/bin/env bash
# Builds Ondri and runs every test: installs what is missing, configures,
# builds and ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default
