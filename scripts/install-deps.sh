#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need, and only those missing.
# Packages named as arguments (what only one make target needs) are installed too.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libjpeg62-turbo-dev
  libgtest-dev googletest
  xvfb xauth xdotool imagemagick x11-utils fonts-dejavu-core fonts-liberation
  trash-cli gvfs poppler-utils python3 python3-xlib
  exfat-fuse exfatprogs ntfs-3g dosfstools fusefat xfsprogs btrfs-progs util-linux
  libqt6svg6 librsvg2-bin desktop-file-utils appstream mandoc dpkg-dev
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
