#!/usr/bin/env bash
# Installs the Debian packages that one purpose needs, when they are
# missing:
#
#   tools/deps.sh run       # build the programs and run them
#   tools/deps.sh package   # that, and build and check the Debian package
#   tools/deps.sh test      # everything the tests need (the default)
#
# Runs apt-get update once, and only when something is missing; uses sudo
# when not root.
set -euo pipefail

purpose="${1:-test}"

run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libedit-dev fonts-dejavu-core
  # the desktop program sets Qt's scale factor through its private
  # interface, which the accessibility test uses too
  qt6-base-private-dev
  # Qt6Gui's CMake package looks for xkbcommon (optional, but reported)
  libxkbcommon-dev
  # the skin's font, Tahoma
  fonts-wine
)
package=(
  # CPack's .deb needs file and dpkg-shlibdeps; lintian checks the package
  file dpkg-dev lintian
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # the install test checks the desktop entry
  desktop-file-utils
  # the window tests under a real X server
  xvfb xauth x11-utils x11-apps imagemagick xdotool openbox
  # the screen-reader test: a D-Bus session, the accessibility bus and
  # registry, and an AT-SPI client
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # the editor-support tests: the grammars run under Node.js, the syntax
  # files under Vim (each test skips without its program)
  nodejs vim
)

case "$purpose" in
  run) packages=("${run[@]}") ;;
  package) packages=("${run[@]}" "${package[@]}") ;;
  test) packages=("${run[@]}" "${package[@]}" "${test[@]}") ;;
  *)
    echo "usage: $0 [run|package|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# env carries DEBIAN_FRONTEND through sudo, which would drop it.
apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
if [ "$(id -u)" -ne 0 ]; then
  apt=(sudo "${apt[@]}")
fi
echo "Installing: ${missing[*]}"
"${apt[@]}" update -qq
"${apt[@]}" install -y -qq "${missing[@]}"
