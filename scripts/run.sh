#!/usr/bin/env bash
# Builds Velmora and starts the editor; arguments go to it
# (e.g. --import-tag-from song.ogg --sound-id 42).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
exec build/src/app/velmora "$@"
