#!/usr/bin/env bash
# contact_sheet.sh <GRAFIX folder> [output.png]
# One PNG of every generated picture (GIFs as their frames), the letter sets
# at 24 px and at 3x, and a mock-up of the main window with the board, racks
# and tiles at their window positions, to check that tiles land in cells.
set -euo pipefail
grafix=${1:?usage: contact_sheet.sh <GRAFIX folder> [output.png]}
out=${2:-/tmp/lexaro-contact-sheet.png}
work=$(mktemp -d /tmp/lexaro-sheet.XXXXXX)
trap 'rm -rf "$work"' EXIT

label() { montage -background '#202838' -fill white -font DejaVu-Sans -pointsize 11 "$@"; }

# 1. every picture outside LETTERS, one cell each, GIF frames side by side
mapfile -t files < <(cd "$grafix" && find . -type f ! -path './LETTERS/*' | sort)
args=()
for f in "${files[@]}"; do
  name=${f#./}
  if [[ $name == *.gif ]]; then
    convert "$grafix/$name" -coalesce +append "$work/$(echo "$name" | tr '/' '_').png"
    args+=(-label "$name" "$work/$(echo "$name" | tr '/' '_').png")
  else
    args+=(-label "$name" "$grafix/$name")
  fi
done
label "${args[@]}" -tile 8x -geometry '+6+6' "$work/all.png"

# 2. the letter sets: movable, green, violet, grey, at 1x and 3x
for set in "" G M D; do
  list=()
  for n in $(seq 1 32); do list+=("$grafix/LETTERS/$set$n.bmp"); done
  [[ -z $set ]] && list+=("$grafix/LETTERS/33.bmp" "$grafix/LETTERS/unknown.bmp")
  convert "${list[@]}" +append "$work/row$set.png"
done
convert "$work/row.png" "$work/rowG.png" "$work/rowM.png" "$work/rowD.png" -background '#004080' -splice 0x4 -append "$work/letters1.png"
convert "$work/letters1.png" -filter point -resize 300% "$work/letters3.png"

# 3. the main window mock-up
# overlays are drawn with magenta transparent, as the game draws them
cmd=(convert "$grafix/lexaro.bmp" "$grafix/f-play.bmp" -geometry +176+47 -composite)
cmd+=("$grafix/slot7ch1.bmp" -geometry +4+317 -composite "$grafix/slot7ch2.bmp" -geometry +637+317 -composite)
cmd+=("$grafix/Go!_1.bmp" -geometry +88+444 -composite "$grafix/Cng!_1.bmp" -geometry +27+444 -composite)
cmd+=("$grafix/Go!_2p.bmp" -geometry +658+444 -composite "$grafix/Cng!_2.bmp" -geometry +718+444 -composite)
cmd+=("$grafix/TimeT1.bmp" -geometry +211+520 -composite "$grafix/TimeT1.bmp" -geometry +483+520 -composite)
cmd+=("$grafix/o-button.bmp" -geometry +327+484 -composite "$grafix/s-button.bmp" -geometry +366+484 -composite)
cmd+=("$grafix/l-button.bmp" -geometry +406+484 -composite "$grafix/i-button.bmp" -geometry +446+484 -composite)
for portrait in Yant1:+29+69 pc1:+656+69; do
  [[ -f $grafix/PLAYERS/${portrait%%:*}.bmp ]] && cmd+=("$grafix/PLAYERS/${portrait%%:*}.bmp" -geometry "${portrait#*:}" -composite)
done
cmd+=("$grafix/Marker1.bmp" -geometry +178+99 -composite "$grafix/Marker1.bmp" -geometry +609+99 -composite)
# tiles: corners of the board, the centre row and the racks
n=1
for cell in 1,1 15,1 1,15 15,15 5,8 6,8 7,8 8,8 9,8 10,8 11,8 8,2 8,3 8,4; do
  x=${cell%,*}; y=${cell#*,}
  cmd+=("$grafix/LETTERS/G$n.bmp" -geometry +$((163 + 28 * x))+$((35 + 28 * y)) -composite)
  n=$((n % 32 + 1))
done
for home in 35,337 62,337 90,337 118,337 48,365 76,365 104,365; do
  cmd+=("$grafix/LETTERS/$n.bmp" -geometry +${home%,*}+${home#*,} -composite); n=$((n % 32 + 1))
done
for home in 662,337 690,337 717,337 744,337 676,365 703,365 731,365; do
  cmd+=("$grafix/LETTERS/unknown.bmp" -geometry +${home%,*}+${home#*,} -composite)
done
cmd+=("$work/mock.png")
# shadow-free, magenta-keyed composite: give every overlay a transparent magenta
for i in "${!cmd[@]}"; do
  if [[ ${cmd[$i]} == "$grafix"/*.bmp && ${cmd[$i]} != "$grafix/lexaro.bmp" ]]; then
    key="$work/key$i.png"
    convert "${cmd[$i]}" -transparent '#FF00FF' "$key"
    cmd[$i]=$key
  fi
done
"${cmd[@]}"

# magenta shown as magenta on purpose: any fringe around a cut outline shows up
convert -background '#101820' -fill white -font DejaVu-Sans -pointsize 14 \
  label:'Letters 1x (movable / G / M / D)' "$work/letters1.png" \
  label:'Letters 3x' "$work/letters3.png" \
  label:'Main window mock-up' "$work/mock.png" \
  label:'All pictures' "$work/all.png" -gravity west -append "$out"
echo "$out"
