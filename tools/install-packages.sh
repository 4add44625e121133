#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when one is missing.
set -euo pipefail
packages=(g++ cmake ninja-build ccache pkg-config qt6-base-dev libzip-dev zlib1g-dev unicode-data
          libgtest-dev libgmock-dev googletest libbenchmark-dev libxml2-utils unzip pngcheck epubcheck chromium gifsicle
          fonts-croscore fonts-dejavu-core libxcb1-dev xvfb xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
