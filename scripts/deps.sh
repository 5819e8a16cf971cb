#!/usr/bin/env bash
# Installs the Debian packages Vexlor needs to build, run and test, only when
# one of them is missing (so a second run costs a few milliseconds).
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config
      qt6-base-dev qt6-base-dev-tools libgl-dev
      libgtest-dev libgmock-dev libbenchmark-dev
      ffmpeg libavformat-dev libavcodec-dev libavutil-dev libmediainfo0v5 mkvtoolnix zlib1g-dev
      desktop-file-utils appstream man-db dpkg-dev file dbus-daemon python3 parallel)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
