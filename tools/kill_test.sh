#!/bin/bash
# Kills headless play with SIGKILL at random moments, many times, against one data directory
# (several games at once when PARALLEL > 1). After every kill the store must open as a
# healthy store, the stored best score must not have gone down, and no key committed before
# the kill may be missing.
#   tools/kill_test.sh [KILLS (default 1000)] [GAME (default build/release/src/app/tractorbeam)]
# Environment: PARALLEL (default 8), MAX_SECONDS of play before a kill (default 8).
set -u
kills="${1:-1000}"
game="${2:-build/release/src/app/tractorbeam}"
parallel="${PARALLEL:-8}"
maxSeconds="${MAX_SECONDS:-8}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
mkdir -p "$data"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

# Prints "ok <best> <keys...>" for a healthy store, or "bad <why>".
inspect() {
    python3 - "$data/settings.db" <<'PY'
import sqlite3, sys
try:
    db = sqlite3.connect(sys.argv[1], timeout=10)
    check = db.execute("pragma integrity_check").fetchone()[0]
    if check != "ok":
        print("bad integrity:", check); sys.exit()
    rows = dict(db.execute("select key, value from settings").fetchall())
    print("ok", rows.get("sumHS", 0), " ".join(sorted(rows)))
except Exception as e:
    print("bad", e)
PY
}

one() {
    local n="$1"
    local wait
    wait=$(awk -v s="$RANDOM$n" -v m="$maxSeconds" 'BEGIN { srand(s); printf "%.2f", 0.05 + rand() * m }')
    "$game" --headless --autoplay --seed "$n" --data-dir "$data" > /dev/null 2> "$work/err.$n" &
    local pid=$!
    sleep "$wait"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    # A store that needed setting aside, or any error, is a failure of the kill test.
    if grep -q 'damaged\|\[error\]' "$work/err.$n"; then
        echo "run $n: $(grep 'damaged\|\[error\]' "$work/err.$n" | head -2)"
    fi
    rm -f "$work/err.$n"
}

failures=0
best=0
keys=""
done_kills=0
start=$(date +%s)
while [[ $done_kills -lt $kills ]]; do
    batch=$(( kills - done_kills < parallel ? kills - done_kills : parallel ))
    for ((i = 0; i < batch; i++)); do one $((done_kills + i)) > "$work/log.$i" & done
    wait
    for ((i = 0; i < batch; i++)); do
        if [[ -s "$work/log.$i" ]]; then cat "$work/log.$i"; failures=$((failures + 1)); fi
    done
    done_kills=$((done_kills + batch))
    [[ -f "$data/settings.db" ]] || continue
    read -r verdict now rest <<< "$(inspect)"
    if [[ "$verdict" != ok ]]; then
        echo "after $done_kills kills: store unhealthy: $now $rest"; failures=$((failures + 1)); continue
    fi
    if (( now < best )); then
        echo "after $done_kills kills: best went down from $best to $now"; failures=$((failures + 1))
    fi
    for key in $keys; do
        [[ " $rest " == *" $key "* ]] || { echo "after $done_kills kills: key $key lost"; failures=$((failures + 1)); }
    done
    (( now > best )) && best=$now
    keys="$rest"
    (( done_kills % 100 < parallel )) && echo "$done_kills kills, best $best, keys: $keys"
done
echo "$kills kills in $(( $(date +%s) - start )) s, $parallel at a time: best $best, $failures failure(s)"
[[ $failures -eq 0 ]]
