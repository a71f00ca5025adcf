#!/usr/bin/env bash
# Builds Ondri and runs every test: installs what is missing, then
# configures, builds and runs the whole suite twice, first with the default
# preset, then with the asan one (address and undefined-behaviour
# sanitizers), so a memory fault in any test fails the run. After the
# default preset's tests, ondri-check must find no error and no warning in
# the shipped knowledge, and every conversation file of
# tests/data/conversations must run as written on it. Ends with ctest's
# summary of the asan run.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh test
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
  if [ "$preset" = default ]; then
    build/default/tools/ondri-check --strict --data data
    build/default/tools/ondri-check --conversation tests/data/conversations --data data
  fi
done
