#!/usr/bin/env bash
# Renders the icon drawings of src/ui/icons/ as the PNGs the program ships, so that its
# icons show without Qt's SVG image plugin. Run it after changing a drawing and commit
# the PNGs with it. Needs rsvg-convert (Debian: librsvg2-bin).
#   scripts/render-icons.sh
set -euo pipefail

icons="$(cd "$(dirname "$0")/.." && pwd)/src/ui/icons"

# The toolbar drawings are in "currentColor": rendered black, their alpha is the shape
# that the program paints in the palette's text colour. 16 px and its 2x and 3x.
for drawing in audio-volume-high document-new document-open document-save; do
  for side in 16 32 48; do
    sed 's/currentColor/#000000/g' "$icons/$drawing.svg" |
      rsvg-convert --width "$side" --height "$side" --format png \
        --output "$icons/$drawing-$side.png"
  done
done

# The program's own icon keeps its colours, at the sizes desktops ask for.
for side in 16 32 48 64 128 256; do
  rsvg-convert --width "$side" --height "$side" --format png \
    --output "$icons/velmora-$side.png" "$icons/velmora.svg"
done
