#!/usr/bin/env bash
# Installs the Debian packages that building and testing the suite needs.
# Quiet and idempotent: when everything is there it only asks dpkg.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  python3 python3-ezdxf python3-pypdf emf2svg
  libjpeg-dev libpng-dev libxcb1-dev
  libqt6opengl6-dev libgl1-mesa-dri xvfb xauth
  # ---- maintenance tool ----
  libzip-dev unzip
  fonts-dejavu-core
  # ---- rib view ----
  qt6-svg-dev
  # ---- rides ----
  qt6-multimedia-dev python3-pil
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
