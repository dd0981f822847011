#!/usr/bin/env bash
# Draws assets/Sprites/logo.png (the start-up logo). Needs ImageMagick and fonts-comfortaa:
#   apt-get install imagemagick fonts-comfortaa
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/assets/Sprites/logo.png"
font=/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
convert -size 512x512 xc:none \
  -fill '#ffb38a' -draw "roundrectangle 36,36 476,476 90,90" \
  -fill '#ffffff' -draw "ellipse 256,235 78,66 0,360" \
  -draw "circle 148,150 148,116" -draw "circle 214,98 214,62" \
  -draw "circle 298,98 298,62" -draw "circle 364,150 364,116" \
  -font "$font" -pointsize 96 -gravity south -annotate +0+62 'PetPen' \
  "$out"
echo "wrote $out"
