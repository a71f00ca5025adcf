#!/usr/bin/env bash
# The real program as a screen reader meets it: under Xvfb and openbox, in a
# D-Bus session of its own with the accessibility bus, screen_reader_test.py
# listens to the AT-SPI events and walks the program with the keyboard.
#
#   screen_reader_test.sh PROGRAM
#
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
program="$(realpath "$1")"

# shellcheck source=x11_session.sh
. "$here/x11_session.sh"
x11_require_tools xvfb-run Xvfb xauth openbox xdotool xprop \
  dbus-run-session
# The system Python, which the Debian packages serve.
python=/usr/bin/python3
if ! "$python" -c 'import pyatspi' 2>/dev/null; then
  echo "SKIP: pyatspi is not installed (tools/deps.sh installs it)"
  exit 77
fi
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: at-spi2-core is not installed (tools/deps.sh installs it)"
  exit 77
fi
x11_enter "$0" "$program"

# ---- Inside the X server from here on. ----

x11_setup
# The program and a copy of the fixture's knowledge beside it, as DATA.
mkdir -p "$work/app/DATA"
cp "$program" "$work/app/ondri"
cp "$here/fixture_data"/*.data "$work/app/DATA/"
dbus-run-session -- "$python" "$here/screen_reader_test.py" "$work/app/ondri"
