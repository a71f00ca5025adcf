#!/usr/bin/env bash
# Installs the Debian packages that building and testing Ondri need, when
# they are missing. Runs apt-get update once, and only when something is
# missing; uses sudo when not root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libedit-dev fonts-dejavu-core
  # the accessibility test turns Qt's accessibility on through its platform
  # interface
  qt6-base-private-dev
  # Qt6Gui's CMake package looks for xkbcommon (optional, but reported)
  libxkbcommon-dev
  # the install test checks the desktop entry; CPack's .deb needs file and
  # dpkg-shlibdeps
  desktop-file-utils file dpkg-dev
  # the screenshot test under a real X server
  xvfb xauth x11-utils x11-apps imagemagick xdotool openbox fonts-wine
)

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
