#!/usr/bin/env bash
# Generates the game's short sound effects with SoX (Debian package "sox").
#
# Every clip is mono, 16-bit, 22050 Hz, between 0.1 and 1.2 s long, peak
# normalised to -3 dBFS, with short fades so that no clip starts or ends with a
# click. The two loops (walk, swim) begin and end in silence, so they repeat
# without a click. SoX runs in repeatable mode (-R: fixed noise seed) without
# dither (-D), so the same SoX version always writes the same bytes.
#
# Usage: tools/sounds/make_sounds.sh [output-folder]
#        (default: assets/Tamblewick/Audio of this repository)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../assets/Tamblewick/Audio}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

command -v sox >/dev/null || { echo "make_sounds: sox is not installed (apt-get install sox)" >&2; exit 1; }

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

RATE=22050
FMT=(-r "$RATE" -b 16 -c 1)

# s ARGS...: sox in repeatable mode without dither, quiet.
s() { sox -R -D -V2 "$@"; }

# gen FILE LEN SYNTH-ARGS... [-- EFFECTS...]: synthesise one component into $tmp.
gen() {
  local file="$1" len="$2"; shift 2
  local synth=() fx=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do synth+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  fx=("$@")
  # -14 dB of headroom so that filters and the later mix never clip
  s -n "${FMT[@]}" "$tmp/$file" synth "$len" "${synth[@]}" gain -14 "${fx[@]}"
}

# finish NAME INPUT... [-- EFFECTS...]: mix the inputs (each may be "-v G file"),
# apply the effects, normalise to -3 dBFS and write NAME.wav.
finish() {
  local name="$1"; shift
  local ins=() fx=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do ins+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  fx=("$@")
  local n=0 a
  for a in "${ins[@]}"; do case "$a" in -v|[0-9]*) ;; *) n=$((n + 1));; esac; done
  if [ "$n" -gt 1 ]; then
    s -m "${ins[@]}" "${FMT[@]}" "$tmp/$name.mix.wav"
  else
    s "${ins[@]}" "${FMT[@]}" "$tmp/$name.mix.wav"
  fi
  s "$tmp/$name.mix.wav" "${FMT[@]}" "$out/$name.wav" "${fx[@]}" norm -3
}

cd "$tmp"

# key: bright two-note chime, G6 then C7, each with a soft octave partial.
gen k1.wav 0.20 sine 1568 -- fade l 0.004 -0 0.18
gen k1h.wav 0.20 sine 3136 -- fade l 0.004 -0 0.16
gen k2.wav 0.45 sine 2093 -- fade l 0.004 -0 0.42 pad 0.11
gen k2h.wav 0.45 sine 4186 -- fade l 0.004 -0 0.38 pad 0.11
finish key -v 1 k1.wav -v 0.35 k1h.wav -v 1 k2.wav -v 0.35 k2h.wav -- pad 0 0.04 fade t 0 -0 0.03

# gold: one short metallic coin ding (inharmonic partials, quick decay).
gen g1.wav 0.38 sine 2637 -- fade l 0.002 -0 0.36
gen g2.wav 0.30 sine 3952 -- fade l 0.002 -0 0.29
gen g3.wav 0.18 sine 6270 -- fade l 0.002 -0 0.17
gen g4.wav 0.02 whitenoise -- highpass 4000 fade t 0.001 -0 0.018
finish gold -v 1 g1.wav -v 0.5 g2.wav -v 0.3 g3.wav -v 0.4 g4.wav -- pad 0 0.02 fade t 0 -0 0.02

# cage: metal clank (noise hit + inharmonic ring) followed by a hinge creak.
gen c1.wav 0.04 whitenoise -- bandpass 1800 1.2q fade t 0.001 -0 0.035
gen c2.wav 0.45 sine 420 -- fade l 0.002 -0 0.43
gen c3.wav 0.40 sine 1130 -- fade l 0.002 -0 0.39
gen c4.wav 0.30 sine 1870 -- fade l 0.002 -0 0.29
gen c5.wav 0.42 sawtooth 95:160 -- tremolo 22 60 lowpass 1400 fade h 0.06 -0 0.12 pad 0.40
finish cage -v 1.2 c1.wav -v 0.8 c2.wav -v 0.6 c3.wav -v 0.4 c4.wav -v 0.7 c5.wav -- pad 0 0.03 fade t 0 -0 0.03

# walk: loop of 0.8 s with two soft steps 0.4 s apart, silent at both ends.
gen w1.wav 0.08 brownnoise -- lowpass 700 fade t 0.004 -0 0.07 pad 0.08
gen w2.wav 0.08 brownnoise -- lowpass 600 fade t 0.004 -0 0.07 pad 0.48
gen w0.wav 0.80 sine 1 vol 0
finish walk -v 1 w0.wav -v 1 w1.wav -v 0.85 w2.wav -- trim 0 0.80

# swim: loop of 1 s with two splashy swishes that swell and die away.
gen sw1.wav 0.44 pinknoise -- bandpass 900 0.8q highpass 250 fade q 0.18 -0 0.24 pad 0.03
gen sw2.wav 0.44 pinknoise -- bandpass 1100 0.8q highpass 250 fade q 0.18 -0 0.24 pad 0.53
gen sw3.wav 0.06 sine 700/1400 -- fade h 0.01 -0 0.04 pad 0.30
gen sw4.wav 0.06 sine 800/1600 -- fade h 0.01 -0 0.04 pad 0.80
gen sw0.wav 1.00 sine 1 vol 0
finish swim -v 1 sw0.wav -v 1 sw1.wav -v 1 sw2.wav -v 0.25 sw3.wav -v 0.25 sw4.wav -- trim 0 1.00

# button: short pop, a fast downward blip padded to 0.1 s.
gen b1.wav 0.05 sine 1400/500 -- fade h 0.002 -0 0.045
gen b2.wav 0.006 whitenoise -- highpass 2000 fade t 0.001 -0 0.004
finish button -v 1 b1.wav -v 0.3 b2.wav -- pad 0 0.05 trim 0 0.10

# countdown: clock-like tick with a short beep.
gen t1.wav 0.12 square 880 -- lowpass 3000 fade t 0.004 -0 0.05
gen t2.wav 0.012 whitenoise -- bandpass 3000 2q fade t 0.001 -0 0.01
finish countdown -v 0.8 t1.wav -v 0.6 t2.wav -- pad 0 0.03

# teleport: rising exponential sweep with a shimmer.
gen p1.wav 0.60 sine 280/2400 -- tremolo 18 45
gen p2.wav 0.60 sine 560/4800 -- tremolo 24 60
finish teleport -v 1 p1.wav -v 0.3 p2.wav -- fade q 0.03 -0 0.12 pad 0 0.02

# wet_footstep: squelchy step, a muffled thud with a sliding wet tone.
gen f1.wav 0.10 brownnoise -- lowpass 900 fade t 0.003 -0 0.08
gen f2.wav 0.14 sine 650/170 -- tremolo 40 50 fade h 0.005 -0 0.10 pad 0.02
gen f3.wav 0.08 pinknoise -- bandpass 1500 1q fade t 0.005 -0 0.06 pad 0.05
finish wet_footstep -v 1 f1.wav -v 0.6 f2.wav -v 0.5 f3.wav -- pad 0 0.03 fade t 0 -0 0.02

# splash: noise burst splash with a low plop underneath.
gen sp1.wav 0.55 whitenoise -- bandpass 2200 0.6q fade p 0.006 -0 0.48
gen sp2.wav 0.12 sine 220/70 -- fade h 0.004 -0 0.09
gen sp3.wav 0.30 pinknoise -- lowpass 1200 fade t 0.01 -0 0.26 pad 0.05
finish splash -v 1 sp1.wav -v 0.7 sp2.wav -v 0.5 sp3.wav -- pad 0 0.03 fade t 0 -0 0.03

# win: happy rising arpeggio C5 E5 G5 C6, the last note held.
i=0
for f in 523.25 659.26 783.99 1046.50; do
  len=0.18; [ "$f" = 1046.50 ] && len=0.42
  gen a$i.wav "$len" triangle "$f" -- fade l 0.005 -0 "$(awk "BEGIN{print $len-0.01}")" pad "$(awk "BEGIN{print $i*0.11}")"
  gen ah$i.wav "$len" sine "$(awk "BEGIN{print $f*2}")" -- fade l 0.005 -0 "$(awk "BEGIN{print $len-0.02}")" pad "$(awk "BEGIN{print $i*0.11}")"
  i=$((i + 1))
done
finish win -v 1 a0.wav -v 1 a1.wav -v 1 a2.wav -v 1 a3.wav -v 0.3 ah0.wav -v 0.3 ah1.wav -v 0.3 ah2.wav -v 0.3 ah3.wav -- pad 0 0.03 fade t 0 -0 0.03

# lose: four descending tones G4 F#4 F4 E4, the last one drooping.
i=0
for f in 392.00 369.99 349.23 329.63; do
  len=0.24; tone="$f"
  [ "$f" = 329.63 ] && { len=0.42; tone="329.63/290"; }
  gen d$i.wav "$len" square "$tone" -- lowpass 1100 tremolo 6 20 fade h 0.01 -0 0.08 pad "$(awk "BEGIN{print $i*0.24}")"
  i=$((i + 1))
done
finish lose -v 1 d0.wav -v 1 d1.wav -v 1 d2.wav -v 1 d3.wav -- pad 0 0.03 fade t 0 -0 0.04

echo "make_sounds: wrote $(ls "$out"/*.wav | wc -l) clips to $out"
