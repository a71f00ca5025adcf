#!/usr/bin/env bash
# Builds the Debian package of Ondri: installs what is missing, builds the
# release preset (the programs only, warnings as errors) and runs CPack,
# which writes build/release/ondri_<version>_<arch>.deb. Install it with
#   sudo apt install ./build/release/ondri_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh package
cmake --preset release
cmake --build --preset release
cpack --preset deb
