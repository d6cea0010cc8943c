#!/usr/bin/env bash
# Renders the artwork for looking at it: preview.sh <out-folder>
#   strip.png     the command strip enlarged 8 times on the button face, enabled above, disabled
#                 (embossed as the program's command bitmaps do it) below, with the index under each
#   icon-*.png    the program icon at 16, 32 and 48 pixels on white and on a dark title-bar blue,
#                 each also enlarged 8 times
# The strip and the icon are made by the same commands as the build's (cmake/Artwork.cmake).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:?usage: preview.sh <out-folder>}"
mkdir -p "$out"
face='#F0F0F0'
key='rgb(192,192,192)'

pngs=()
for svg in "$here"/cmd-*.svg; do
	png="$out/$(basename "$svg" .svg).png"
	rsvg-convert -w 16 -h 16 "$svg" -o "$png"
	pngs+=("$png")
done
convert "${pngs[@]}" -background "$key" -alpha remove -alpha off +append -type TrueColor "BMP3:$out/Commands.bmp"

# Enabled: the key becomes the face. Disabled: every pixel that is neither the key nor white is
# ink, drawn in the shadow grey over a white copy one pixel right and down.
convert "$out/Commands.bmp" -fill "$face" -opaque "$key" "$out/enabled.png"
convert "$out/Commands.bmp" -fill white -opaque "$key" -fill black +opaque white -negate "$out/ink.png"
w=$(identify -format %w "$out/Commands.bmp")
convert -size "${w}x16" "xc:$face" \
	\( -size "${w}x16" xc:white "$out/ink.png" -alpha off -compose CopyOpacity -composite -repage +1+1 \) -compose Over -composite \
	\( -size "${w}x16" 'xc:#A0A0A0' "$out/ink.png" -alpha off -compose CopyOpacity -composite \) -compose Over -composite \
	"$out/disabled.png"
labels=()
for i in $(seq 0 $(( ${#pngs[@]} - 1 ))); do
	labels+=(-size 128x24 -background "$face" -gravity center label:"$(printf %02d "$i")")
done
convert "${labels[@]}" +append "$out/labels.png"
convert \( "$out/enabled.png" -filter point -resize 800% \) \( "$out/disabled.png" -filter point -resize 800% \) \
	"$out/labels.png" -background "$face" -splice 0x8 -append "$out/strip.png"
rm -f "$out/ink.png" "$out/labels.png"

icons=()
for size in 16 32 48; do
	svg="$here/Orvid.svg"
	[ -e "$here/Orvid-$size.svg" ] && svg="$here/Orvid-$size.svg"
	rsvg-convert -w "$size" -h "$size" "$svg" -o "$out/Orvid-$size.png"
	icons+=("$out/Orvid-$size.png")
done
convert "${icons[@]}" "$out/Orvid.ico"
for bg in white '#0A246A'; do
	name=$([ "$bg" = white ] && echo white || echo blue)
	row=()
	for size in 16 32 48; do
		row+=(\( -size 64x64 "xc:$bg" "$out/Orvid-$size.png" -gravity center -composite \))
	done
	convert "${row[@]}" +append "$out/icon-$name.png"
	convert "$out/icon-$name.png" -filter point -resize 800% "$out/icon-$name-big.png"
done
echo "$out"
