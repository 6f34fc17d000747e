#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only those missing).
set -euo pipefail
packages=(
  cmake ninja-build ccache g++
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  fonts-ipafont-mincho fonts-ipafont-gothic
  poppler-utils python3-ezdxf xvfb xauth xdotool xclip x11-utils x11-apps openbox socat dosfstools fusefat acl
  libcups2-dev cups-daemon cups-client libxxhash-dev libavahi-common-dev libxcb1-dev
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
