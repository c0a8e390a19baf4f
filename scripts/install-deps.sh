#!/usr/bin/env bash
# Installs Debian 12 packages, only those that are missing.
#   install-deps.sh build          compiler, CMake, Qt 6 and its translation tools and
#                                  catalogues, the JSON library
#   install-deps.sh test           the above, plus the encoders and tools the tests compare with,
#                                  clang-format and clang-tidy, Google Benchmark
#                                  (Python checks the JSON output), and a desktop for the
#                                  window tests: Xvfb, openbox, xdotool, xprop, and the
#                                  accessibility bus with its Python client for the screen-reader check
#   install-deps.sh NAME...        any other packages, alone or after a set
set -euo pipefail

packages=()
for wanted in "$@"; do
  case $wanted in
    build) packages+=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
                      qt6-tools-dev qt6-l10n-tools qt6-translations-l10n nlohmann-json3-dev) ;;
    test) packages+=(g++ cmake ninja-build pkgconf qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
                     qt6-tools-dev qt6-l10n-tools qt6-translations-l10n nlohmann-json3-dev python3 flac vorbis-tools opus-tools speex fonts-dejavu-core clang-format clang-tidy
                     libbenchmark-dev git
                     xvfb openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0) ;;
    *) packages+=("$wanted") ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
