#!/bin/bash
# Starts the editor under a virtual X server on a freshly made FLAC file and saves a
# picture of the screen.
#   scripts/screenshot.sh [OUTPUT.png]
# VELMORA_BIN names the editor to run (default: build/src/app/velmora).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$repo/build/screenshot.png}")
velmora=${VELMORA_BIN:-$repo/build/src/app/velmora}

if [ ! -x "$velmora" ]; then
    echo "screenshot.sh: no editor at $velmora; build it first or set VELMORA_BIN" >&2
    exit 2
fi

"$repo/scripts/install-deps.sh" xvfb xauth imagemagick flac libqt6svg6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One second of silence, tagged.
head -c 16000 /dev/zero |
    flac --silent --force-raw-format --endian=little --sign=signed --channels=1 --bps=16 \
        --sample-rate=8000 -o "$work/rain.flac" -
metaflac --remove-all-tags \
    --set-tag="TITLE=Rain on the Roof" \
    --set-tag="ARTIST=Ana Lima" \
    --set-tag="ALBUM=Weather Songs" \
    --set-tag="DATE=2021" \
    --set-tag="TRACKNUMBER=3" \
    --set-tag="GENRE=Folk" \
    --set-tag="COMMENT=$(printf 'long value %.0s' $(seq 60))" \
    --set-tag="LYRICS=$(printf 'First line\nSecond line')" \
    "$work/rain.flac"

mkdir -p "$(dirname "$output")"
xvfb-run --auto-servernum --server-args="-screen 0 1024x700x24" bash -c '
    "$1" --import-tag-from "$2" &
    editor=$!
    sleep 3
    import -window root "$3"
    kill "$editor"
    wait "$editor" || true
' screenshot "$velmora" "$work/rain.flac" "$output"
echo "$output"
