#!/bin/bash
# Records scripted games and plays them back: the same figures, score, ball count and final
# ball positions, bit for bit. Usage: replay_test.sh path/to/tractorbeam
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
failures=0

# The figures without the wall-clock time.
figures() { grep '^{' "$1" | sed 's/"wall_seconds":[0-9.]*,//'; }

check() {
    local name="$1"
    shift
    timeout 120 "$game" --headless --autoplay --data-dir "$work/d1" --record "$work/$name.rec" "$@" > "$work/$name.live" 2>&1
    timeout 120 "$game" --headless --replay "$work/$name.rec" --data-dir "$work/d2" > "$work/$name.replay" 2>&1
    local live replay
    live=$(figures "$work/$name.live")
    replay=$(figures "$work/$name.replay")
    if [[ -z "$live" || "$live" != "$replay" ]]; then
        echo "FAIL $name: live $live"
        echo "          replay $replay"
        failures=$((failures + 1))
    else
        echo "ok $name: $replay"
    fi
}

# Stopped mid-ball, so balls are on the table; and two whole games.
check midgame --seed 7 --seconds 75
check games --seed 12 --games 2

# The replay follows the recorded inputs: without them the game goes elsewhere.
grep -v '^e ' "$work/midgame.rec" > "$work/noinput.rec"
timeout 120 "$game" --headless --replay "$work/noinput.rec" --data-dir "$work/d3" > "$work/noinput.out" 2>&1
if [[ "$(figures "$work/noinput.out")" == "$(figures "$work/midgame.live")" ]]; then
    echo "FAIL: a replay without its inputs ended the same"
    failures=$((failures + 1))
fi

# A damaged recording is refused with where and what.
head -c 200 "$work/midgame.rec" > "$work/cut.rec"
printf 'e 10 999 0 0 0 0 0 0 0 0 0 -\n' >> "$work/cut.rec"
out=$(timeout 30 "$game" --headless --replay "$work/cut.rec" 2>&1)
if [[ $? -ne 1 || "$out" != *"cut.rec:"* ]]; then
    echo "FAIL: damaged recording: $out"
    failures=$((failures + 1))
fi

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
