#!/bin/bash
# The program's command line and its environment: each case ends at once with one clear
# message and an honest exit status. Usage: cli_test.sh path/to/tractorbeam
set -u
game="$1"
work=$(mktemp -d)
trap 'umount "$work/small" 2>/dev/null; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
failures=0

# expect STATUS "TEXT" -- ARGS... : runs the game (at most 60 s) and checks status and message.
expect() {
    local status="$1" text="$2"
    shift 3
    local out rc
    out=$(timeout 60 "$game" "$@" 2>&1)
    rc=$?
    if [[ $rc -ne $status ]] || [[ "$out" != *"$text"* ]]; then
        echo "FAIL: $* -> status $rc (want $status), output:"
        echo "$out" | tail -5
        failures=$((failures + 1))
    else
        echo "ok: $* -> $rc"
    fi
}

data="$work/data"
expect 2 'unknown option "--frob"' -- --frob
expect 2 '--seed takes a whole number, not "1x"' -- --seed 1x
expect 2 '--games takes a positive whole number' -- --games -3 --autoplay
expect 2 '--seconds takes a positive number of seconds, not "0"' -- --seconds 0
expect 2 '--seconds takes a positive number of seconds, not "nan"' -- --seconds nan
expect 2 '--data-dir needs a directory, not an empty name' -- --data-dir ''
expect 2 '--headless needs --autoplay, --replay or --seconds' -- --headless
expect 2 '--games needs --autoplay' -- --games 2 --seconds 1
expect 2 '--report needs a headless run' -- --autoplay --report "$work/r" --seconds 1
expect 2 '--seed needs a value' -- --seed
expect 2 '--quality takes Fastest, Fast, Simple, Good, Beautiful or Fantastic, not "Ultra"' -- --quality Ultra
expect 2 '--window takes a size WxH from 64x64 to 8192x8192, not "640"' -- --window 640
expect 2 '--window takes a size WxH from 64x64 to 8192x8192, not "0x480"' -- --window 0x480

# No usable window: one clear line and a failure, not an invisible game for ever.
SDL_VIDEODRIVER=dummy expect 1 'no usable window' -- --data-dir "$data" --seconds 30

# A data directory that cannot be made: the game plays on, and says at the end it kept nothing.
expect 1 'the stored settings were not kept' -- --headless --autoplay --games 1 --data-dir /dev/null/sub

# A missing data directory is made.
expect 0 '"games":1' -- --headless --autoplay --games 1 --data-dir "$work/new/deeper"

# A store that is a FIFO is refused at once (it would block for ever).
mkdir -p "$work/fifo" && mkfifo "$work/fifo/settings.db"
expect 1 'is a FIFO' -- --headless --autoplay --games 1 --data-dir "$work/fifo"

# A table that never serves a ball ends as failed.
sed 's|ballTemplate: {template: scenes/templates/ball.yaml}|ballTemplate: ~|' \
    "$(dirname "$0")/../../assets/scenes/table.yaml" > "$work/noball.yaml"
expect 1 'the table does not serve' -- --headless --autoplay --games 1 --data-dir "$data" --scene "$work/noball.yaml"

# Two games sharing one data directory: the stored best is the higher of the two. Each seed
# plays the same games every time, so each one's own best is learnt alone first.
stored() {
    python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"select value from settings where key='sumHS'\").fetchone()[0])" "$1/settings.db"
}
for seed in 3 8; do
    timeout 120 "$game" --headless --autoplay --games 3 --seed $seed --data-dir "$work/alone$seed" > /dev/null 2>&1
done
high=$(printf '%s\n' "$(stored "$work/alone3")" "$(stored "$work/alone8")" | sort -n | tail -1)
shared="$work/shared"
timeout 120 "$game" --headless --autoplay --games 3 --seed 3 --data-dir "$shared" > /dev/null 2>&1 &
first=$!
timeout 120 "$game" --headless --autoplay --games 3 --seed 8 --data-dir "$shared" > /dev/null 2>&1
wait $first
best=$(stored "$shared")
if [[ -z "$high" || "$best" != "$high" ]]; then
    echo "FAIL: shared store holds best $best, the higher of the two games is $high"
    failures=$((failures + 1))
else
    echo "ok: shared store keeps the higher best ($best)"
fi

# A headless run keeps its hands off the camera settings: nothing is added to the store, and
# a player's own choice stays as it was.
keys() {
    python3 -c "import sqlite3,sys; print(' '.join(k for (k,) in sqlite3.connect(sys.argv[1]).execute('select key from settings order by key')))" "$1/settings.db"
}
camera="$work/camera"
mkdir -p "$camera"
python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute('create table settings(key text primary key, kind integer, value)'); c.execute(\"insert into settings values('StandardDistance', 1, -12.5)\"); c.commit()" "$camera/settings.db"
timeout 120 "$game" --headless --autoplay --games 1 --seed 2 --data-dir "$camera" > /dev/null 2>&1
kept=$(keys "$camera")
distance=$(python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"select value from settings where key='StandardDistance'\").fetchone()[0])" "$camera/settings.db")
if [[ "$kept" != "RANKING StandardDistance sumHS" || "$distance" != "-12.5" ]]; then
    echo "FAIL: a headless run left the keys \"$kept\" (StandardDistance $distance)"
    failures=$((failures + 1))
else
    echo "ok: a headless run stores no camera settings"
fi

# --window sets the size of the picture.
shot="$work/window.png"
timeout 60 "$game" --window 320x240 --seconds 0.5 --screenshot "$shot" --data-dir "$data" > /dev/null 2>&1
size=$(od -An -tu1 -j16 -N8 "$shot" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')
if [[ "$size" != "320x240" ]]; then
    echo "FAIL: --window 320x240 gave a picture of ${size:-nothing}"
    failures=$((failures + 1))
else
    echo "ok: --window 320x240 gives a 320x240 picture"
fi

# Saves lost to a full disk: the game plays on, logs it once (not every few seconds) and
# ends with a failure. Needs a tiny file system of its own (root may mount one).
mkdir -p "$work/small"
if mount -t tmpfs -o size=300k tmpfs "$work/small" 2>/dev/null; then
    (sleep 0.5; dd if=/dev/zero of="$work/small/fill" bs=1k 2>/dev/null) &
    timeout 200 "$game" --headless --autoplay --seconds 900 --seed 4 --data-dir "$work/small/d" \
        > /dev/null 2> "$work/full.err"
    rc=$?
    errors=$(grep -c '\[error\]' "$work/full.err")
    if [[ $rc -ne 1 ]] || (( errors > 3 )) || ! grep -q 'disk is full' "$work/full.err"; then
        echo "FAIL: full disk -> status $rc, $errors error lines"; failures=$((failures + 1))
    else
        echo "ok: full disk -> status $rc, $errors error lines"
    fi
    umount "$work/small"
else
    echo "skip: full disk (cannot mount a small file system here)"
fi

echo "$failures failure(s)"
[[ $failures -eq 0 ]]
