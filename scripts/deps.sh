#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Does nothing when everything is present; runs apt-get update only when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang
  qt6-base-dev libqt6opengl6-dev libgl-dev
  libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fontconfig libfontconfig-dev
  xvfb xauth x11-utils imagemagick
  xdotool libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_opts=(-o DPkg::Lock::Timeout=600 -y -q)
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get "${apt_opts[@]}" update
$sudo apt-get "${apt_opts[@]}" install --no-install-recommends "${missing[@]}"
