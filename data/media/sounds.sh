#!/usr/bin/env bash
# Synthesises the game's 28 sound samples with sox and encodes them to MP3
# with lame.  Usage: sounds.sh <output folder>
# Every step runs sox in repeatable mode without dither, and lame writes no
# time stamps, so the same script gives the same bytes on every build.
set -euo pipefail

out=${1:?usage: sounds.sh <output folder>}
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/lexaro-sounds.XXXXXX")
trap 'rm -rf "$work"' EXIT

RATE=44100
SOX=(sox -R -D -q)

# A fresh name for an intermediate file (the helpers run in subshells, so a
# counter would not survive between them).
tmp() { mktemp "$work/tXXXXXXXX.wav"; }

# tone DUR FREQ [WAVE] [VOLUME]: one note that starts softly and dies away.
# FREQ may be a sweep "from:to".
tone() {
  local dur=$1 freq=$2 wave=${3:-sine} vol=${4:-1} f
  f=$(tmp)
  local rel
  rel=$(awk -v d="$dur" 'BEGIN { printf "%.4f", d - 0.006 }')
  # Triangle notes lose their upper harmonics so that they stay soft.
  local soften=()
  [ "$wave" = triangle ] && soften=(lowpass 2500)
  "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$f" synth "$dur" "$wave" "$freq" \
    "${soften[@]}" fade l 0.006 "$dur" "$rel" vol "$vol"
  echo "$f"
}

# bell DUR FREQ [VOLUME]: a note with two quieter, shorter overtones.
bell() {
  local dur=$1 freq=$2 vol=${3:-1} a b c f
  a=$(tone "$dur" "$freq" sine)
  b=$(tone "$(awk -v d="$dur" 'BEGIN { print d * 0.6 }')" \
    "$(awk -v x="$freq" 'BEGIN { print x * 2 }')" sine 0.35)
  c=$(tone "$(awk -v d="$dur" 'BEGIN { print d * 0.35 }')" \
    "$(awk -v x="$freq" 'BEGIN { print x * 3.01 }')" sine 0.15)
  f=$(tmp)
  "${SOX[@]}" -m "$a" "$b" "$c" "$f" vol "$vol"
  echo "$f"
}

# brass DUR FREQ: a mellow brass-like note (a filtered sawtooth, soft attack).
brass() {
  local dur=$1 freq=$2 f rel
  f=$(tmp)
  rel=$(awk -v d="$dur" 'BEGIN { printf "%.4f", d * 0.4 }')
  "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$f" synth "$dur" sawtooth "$freq" \
    lowpass 1800 fade h 0.03 "$dur" "$rel" vol 0.5
  echo "$f"
}

# noise DUR LOW HIGH [COLOUR]: a puff of noise kept to one band.
noise() {
  local dur=$1 low=$2 high=$3 colour=${4:-pinknoise} f half
  f=$(tmp)
  half=$(awk -v d="$dur" 'BEGIN { printf "%.4f", d * 0.45 }')
  "${SOX[@]}" -n -r $RATE -c 1 -b 16 "$f" synth "$dur" "$colour" \
    vol 0.5 highpass "$low" lowpass "$high" fade h "$half" "$dur" "$half"
  echo "$f"
}

# at OFFSET FILE: the file delayed by OFFSET seconds, for mixing.
at() { echo "|sox -R -D -q $2 -p pad $1"; }

# mix FILE...: all inputs played together.
mix() {
  local f
  f=$(tmp)
  if [ $# -eq 1 ]; then cp "$1" "$f"; else "${SOX[@]}" -m "$@" "$f"; fi
  echo "$f"
}

# finish NAME FILE [REVERB]: room, level, a short silent tail, then MP3.
# Peaks stay 3 dB below full scale so that the encoder never clips.
finish() {
  local name=$1 in=$2 room=${3:-20} f
  f=$(tmp)
  "${SOX[@]}" "$in" -r $RATE -c 1 -b 16 "$f" \
    pad 0 0.08 reverb "$room" 50 60 gain -n -3
  lame --quiet --noreplaygain -m m -b 96 --cbr -q 2 "$f" "$out/$name.mp3"
}

# Note frequencies (equal temperament, A4 = 440 Hz).
C4=261.63 D4=293.66 E4=329.63 F4=349.23 G4=392.00 A4=440.00 B4=493.88
C5=523.25 D5=587.33 E5=659.26 F5=698.46 G5=783.99 A5=880.00 B5=987.77
C6=1046.50 D6=1174.66 E6=1318.51 G6=1567.98 A6=1760.00 C7=2093.00

# A new game: a rising major arpeggio that settles on a chord.
finish NewGame "$(mix "$(bell 1.2 $C5 0.8)" "$(at 0.12 "$(bell 1.1 $E5 0.7)")" \
  "$(at 0.24 "$(bell 1.0 $G5 0.7)")" "$(at 0.36 "$(bell 0.9 $C6 0.8)")")" 35

# The hall of fame: a short brass fanfare, three calls and a held chord.
finish HallFame "$(mix "$(brass 0.16 $G4)" "$(at 0.2 "$(brass 0.16 $G4)")" \
  "$(at 0.4 "$(brass 0.16 $G4)")" "$(at 0.6 "$(brass 0.5 $C5)")" \
  "$(at 1.1 "$(brass 0.25 $E5)")" "$(at 1.35 "$(brass 1.4 $G5)")" \
  "$(at 1.35 "$(brass 1.4 $E5)")" "$(at 1.35 "$(brass 1.4 $C5)")")" 40

# The game is over: a descending close to a soft low chord.
finish GameOver "$(mix "$(bell 0.5 $G5 0.8)" "$(at 0.25 "$(bell 0.5 $E5 0.8)")" \
  "$(at 0.5 "$(bell 0.6 $D5 0.8)")" "$(at 0.8 "$(bell 1.4 $C5)")" \
  "$(at 0.8 "$(bell 1.4 $E4 0.6)")" "$(at 0.8 "$(bell 1.4 $G4 0.6)")")" 40

# The score limit is reached: three quick high bells and a bright chord.
finish SCLimit "$(mix "$(bell 0.25 $A6 0.6)" "$(at 0.15 "$(bell 0.25 $A6 0.6)")" \
  "$(at 0.3 "$(bell 0.25 $A6 0.6)")" "$(at 0.5 "$(bell 1.0 $A5)")" \
  "$(at 0.5 "$(bell 1.0 $C6 0.7)")" "$(at 0.5 "$(bell 1.0 $E6 0.6)")")" 30

# A word premium: a sparkling upward sweep with a ding on top.
finish Bonus1 "$(mix "$(tone 0.35 600:1800 sine 0.6)" \
  "$(at 0.05 "$(tone 0.3 900:2700 sine 0.25)")" "$(at 0.3 "$(bell 0.5 $E6 0.7)")")" 30

# A long word or all seven tiles: a quick two-octave run and a chord.
finish Bonus2 "$(mix "$(bell 0.3 $C5 0.6)" "$(at 0.07 "$(bell 0.3 $D5 0.6)")" \
  "$(at 0.14 "$(bell 0.3 $E5 0.6)")" "$(at 0.21 "$(bell 0.3 $G5 0.6)")" \
  "$(at 0.28 "$(bell 0.3 $A5 0.6)")" "$(at 0.35 "$(bell 0.3 $C6 0.6)")" \
  "$(at 0.42 "$(bell 0.3 $D6 0.6)")" "$(at 0.49 "$(bell 0.3 $E6 0.6)")" \
  "$(at 0.6 "$(bell 1.0 $C6)")" "$(at 0.6 "$(bell 1.0 $G5 0.7)")" \
  "$(at 0.6 "$(bell 1.0 $E5 0.6)")")" 35

# An exchange: a soft puff and a low pop as the tiles burst and vanish.
finish change1 "$(mix "$(noise 0.45 300 3000)" "$(at 0.02 "$(tone 0.18 160:60 sine 0.6)")")" 25
finish change2 "$(mix "$(noise 0.45 150 1500)" "$(at 0.02 "$(tone 0.18 120:45 sine 0.6)")")" 25

# The move time ran out: a low gong with inharmonic partials.
finish CHMove "$(mix "$(tone 1.4 110 sine)" "$(tone 1.1 264 sine 0.5)" \
  "$(tone 0.8 411 sine 0.3)" "$(tone 0.5 602 sine 0.15)")" 30

# A refused move: two soft, low falling notes.
finish error "$(mix "$(tone 0.18 $E4 triangle 0.8)" "$(at 0.16 "$(tone 0.3 $C4 triangle 0.8)")")" 15

# Word scores by size: one, two and three bell notes.
finish goodsc1 "$(bell 0.5 $E6)" 25
finish goodsc2 "$(mix "$(bell 0.4 $C6 0.8)" "$(at 0.12 "$(bell 0.6 $E6)")")" 25
finish goodsc3 "$(mix "$(bell 0.4 $C6 0.8)" "$(at 0.1 "$(bell 0.4 $E6 0.8)")" \
  "$(at 0.2 "$(bell 0.7 $G6)")")" 25

# A hint deduction: three falling "oh-oh" figures.
finish hint1 "$(tone 0.45 620:380 triangle)" 20
finish hint2 "$(mix "$(tone 0.2 $G4 triangle)" "$(at 0.2 "$(tone 0.35 $D4 triangle)")")" 20
finish hint3 "$(mix "$(tone 0.15 $A4 triangle)" "$(at 0.15 "$(tone 0.15 $F4 triangle)")" \
  "$(at 0.3 "$(tone 0.4 $D4 triangle)")")" 20

# The computer has found words: three short "aha" figures.
finish isword1 "$(mix "$(tone 0.15 $C5 triangle)" "$(at 0.13 "$(tone 0.3 $G5 triangle)")")" 20
finish isword2 "$(mix "$(tone 0.1 $E5 triangle)" "$(at 0.08 "$(tone 0.1 $G5 triangle)")" \
  "$(at 0.16 "$(tone 0.3 $C6 triangle)")")" 20
finish isword3 "$(mix "$(tone 0.08 $G5 triangle)" "$(at 0.08 "$(tone 0.08 $A5 triangle)")" \
  "$(at 0.16 "$(tone 0.08 $G5 triangle)")" "$(at 0.24 "$(tone 0.3 $D6 triangle)")")" 20

# Not available: a neutral double blip.
finish notavail "$(mix "$(tone 0.08 $A4 sine)" "$(at 0.12 "$(tone 0.1 $A4 sine)")")" 10

# The computer finds no move: a slow, wavering "hmm" that sinks.
finish nowords "$(mix "$(tone 0.8 300:210 triangle)" "$(tone 0.8 600:420 sine 0.2)")" 20

# Saving: two clicks of a drawer and a soft thud as it closes.
finish save "$(mix "$(noise 0.05 1500 6000 whitenoise)" \
  "$(at 0.12 "$(noise 0.05 1200 5000 whitenoise)")" \
  "$(at 0.22 "$(tone 0.2 140:70 sine 0.8)")" \
  "$(at 0.22 "$(noise 0.1 100 800 brownnoise)")")" 10

# Score counting: coins falling, a lower jingle for the second player
# (score1) and a higher one for the first (score2).
coins() {
  local base=$1 parts=() i=0 t f
  for t in 0 0.07 0.15 0.21 0.3 0.37 0.46; do
    f=$(awk -v b="$base" -v i="$i" 'BEGIN { print b * (1 + 0.06 * ((i * 5) % 7)) }')
    parts+=("$(at "$t" "$(bell 0.25 "$f" 0.5)")")
    i=$((i + 1))
  done
  mix "${parts[@]}"
}
finish score1 "$(coins 2200)" 15
finish score2 "$(coins 2900)" 15

# The last ten seconds of a move: a short, dry wooden tick.
finish timeout "$(mix "$(tone 0.04 1800 sine 0.7)" "$(noise 0.02 2000 8000 whitenoise)")" 0

# Your move: three friendly door chimes.
finish Yourmov1 "$(mix "$(bell 0.5 $G5 0.8)" "$(at 0.22 "$(bell 0.8 $C6)")")" 30
finish Yourmov2 "$(mix "$(bell 0.4 $E5 0.7)" "$(at 0.15 "$(bell 0.4 $A5 0.8)")" \
  "$(at 0.3 "$(bell 0.8 $C6)")")" 30
finish Yourmov3 "$(mix "$(bell 0.5 $D6 0.8)" "$(at 0.3 "$(bell 0.9 $B5)")")" 30
