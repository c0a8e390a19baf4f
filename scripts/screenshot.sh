#!/bin/bash
# Starts the editor under a virtual X server and saves pictures of the screen: a freshly
# tagged FLAC file, and an Opus file with a cover picture in a window filling the screen.
#   scripts/screenshot.sh [OUTPUT-PREFIX]   (default build/screenshot: -flac.png, -picture.png)
# VELMORA_BIN names the editor to run (default: build/src/app/velmora).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "${1:-$repo/build/screenshot}")
velmora=${VELMORA_BIN:-$repo/build/src/app/velmora}

if [ ! -x "$velmora" ]; then
    echo "screenshot.sh: no editor at $velmora; build it first or set VELMORA_BIN" >&2
    exit 2
fi

"$repo/scripts/install-deps.sh" xvfb xauth imagemagick xdotool flac opus-tools libqt6svg6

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

# The same silence as Opus, with a 600×600 cover.
convert -size 600x600 gradient:'#2b5876-#4e4376' \
    "$work/cover.jpg"
head -c 32000 /dev/zero >"$work/silence.raw"
opusenc --quiet --raw --raw-rate 8000 --raw-chan 1 --title "Rain on the Roof" --artist "Ana Lima" \
    --picture "3||Front cover||$work/cover.jpg" "$work/silence.raw" "$work/rain.opus"

mkdir -p "$(dirname "$prefix")"
xvfb-run --auto-servernum --server-args="-screen 0 1024x700x24" bash -c '
    velmora=$1 work=$2 prefix=$3
    "$velmora" --import-tag-from "$work/rain.flac" --sound-id 42 &
    editor=$!
    sleep 3
    import -window root "$prefix-flac.png"
    kill "$editor"
    wait "$editor" || true

    "$velmora" --import-tag-from "$work/rain.opus" &
    editor=$!
    sleep 3
    # No window manager runs here: fill the screen by hand.
    xdotool search --sync --name "rain.opus" windowmove 0 0 windowsize 1024 700
    sleep 1
    import -window root "$prefix-picture.png"
    kill "$editor"
    wait "$editor" || true
' screenshot "$velmora" "$work" "$prefix"
echo "$prefix-flac.png $prefix-picture.png"
