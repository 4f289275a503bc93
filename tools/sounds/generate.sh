#!/usr/bin/env bash
# Generates the game's voices (espeak-ng) and sound effects (sox) as 16-bit mono 22050 Hz WAV
# files into the directory given as the first argument. Output is the same on every run.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 OUTPUT_DIR" >&2
  exit 2
fi
out=$1

missing=()
for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -ne 0 ]; then
  echo "tools/sounds/generate.sh: ${missing[*]} not found; the game's sounds need espeak-ng and sox." >&2
  echo "Install them with scripts/setup (or: apt-get install espeak-ng sox)." >&2
  exit 1
fi

mkdir -p "$out"
work=$(mktemp -d "$out/.generate.XXXXXX")
trap 'rm -rf "$work"' EXIT

format=(-r 22050 -c 1 -b 16 -e signed-integer)

# voice NAME TEXT: spoken, trimmed of leading and trailing silence, normalised.
voice() {
  espeak-ng -v en-us -s 150 -p 35 -w "$work/$1.raw.wav" "$2"
  sox -R "$work/$1.raw.wav" "${format[@]}" "$work/$1.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse gain -6 highpass 100 gain -n -1
  rm "$work/$1.raw.wav"
}

# effect NAME LEVEL_DB SOX_EFFECTS...: synthesised from nothing, peak at LEVEL_DB. Synthesis is
# at full scale, so recipes with filters lower it first ("gain -6") to leave them headroom.
effect() {
  local name=$1 level=$2
  shift 2
  sox -R -n "${format[@]}" "$work/$name.wav" "$@" gain -n "$level"
}

voice newgame "New game"
voice gameover "Game over"
voice mission "New mission. Hit the arrow"
voice missioncomplete "Mission complete"
voice extraball "Extra ball"
voice jackpot "Jackpot"
voice cow "Cow abducted"

effect flipper_up -3 synth 0.07 brownnoise synth 0.07 sine mix 180-60 fade 0 0.07 0.05
effect flipper_down -4 synth 0.09 brownnoise synth 0.09 sine mix 110-45 fade 0 0.09 0.07 gain -6 lowpass 1500
effect plunger_pull -6 synth 0.4 pinknoise gain -6 band 800 200 tremolo 25 90 fade 0.05 0.4 0.1
effect plunger_release -3 synth 0.3 sine 220-70 synth 0.3 pinknoise mix fade 0 0.3 0.25
effect ball_hit -6 synth 0.015 whitenoise gain -6 highpass 2500 fade 0 0.015 0.012
effect drain -3 synth 0.8 sawtooth 400-80 gain -6 lowpass 1200 fade 0 0.8 0.4
effect score -6 synth 0.06 sine 1760 synth 0.06 sine mix 2637 fade 0 0.06 0.04
effect bumper -3 synth 0.15 square 600-200 synth 0.15 whitenoise mix gain -6 lowpass 4000 fade 0 0.15 0.12
effect bell -3 synth 1.2 sine 1318.5 synth 1.2 sine mix 3150 fade l 0 1.2 1.15
effect laser -6 synth 0.35 square 2000-200 fade 0 0.35 0.1
effect alien -4 synth 1.0 sine 400 synth 1.0 sine fmod 6 fade 0.05 1.0 0.3
effect kicker -3 synth 0.2 brownnoise synth 0.2 sine mix 90-40 fade 0 0.2 0.15
effect gate -6 synth 0.08 square 1200 synth 0.08 whitenoise mix gain -6 highpass 600 fade 0 0.08 0.07
effect drop_block -4 synth 0.12 brownnoise synth 0.12 square mix 300-90 gain -6 lowpass 2500 fade 0 0.12 0.1
effect pin -5 synth 0.06 square 900 synth 0.06 brownnoise mix gain -6 lowpass 3000 fade 0 0.06 0.05
effect teleport_drop -4 synth 0.45 sine 900-120 synth 0.45 sine fmod 30 fade 0 0.45 0.2
effect teleport_arrive -4 synth 0.4 sine 150-1100 synth 0.4 sine fmod 30 fade 0.02 0.4 0.15

mv -f "$work"/*.wav "$out"/
touch "$out/.stamp"
