#!/bin/bash
# Long headless autoplay run: samples the game's resident memory as it plays and checks that
# no error line is written and every game ends.
#   tools/soak.sh [SIMULATED_SECONDS (default 86400)] [GAME (default build/release/src/app/tractorbeam)]
# Writes soak-memory.csv (wall seconds, games finished, resident kB) in the current folder
# and prints a summary; exits non-zero on an error line, a crash or an unfinished game.
set -u
seconds="${1:-86400}"
game="${2:-build/release/src/app/tractorbeam}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

"$game" --headless --autoplay --seed "${SOAK_SEED:-1}" --seconds "$seconds" --data-dir "$work/data" \
    > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
start=$(date +%s)
echo "wall_s,games,rss_kb" > soak-memory.csv
while kill -0 $pid 2>/dev/null; do
    rss=$(awk '/^VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null)
    games=$(grep -c '^game over' "$work/out.txt")
    [[ -n "$rss" ]] && echo "$(( $(date +%s) - start )),$games,$rss" >> soak-memory.csv
    sleep "${SOAK_SAMPLE:-10}"
done
wait $pid
status=$?
wall=$(( $(date +%s) - start ))

games=$(grep -c '^game over' "$work/out.txt")
started=$(grep -c '^new game' "$work/out.txt")
errors=$(grep -c '\[error\]' "$work/err.txt")
figures=$(grep '^{' "$work/out.txt")
first=$(sed -n 2p soak-memory.csv | cut -d, -f3)
last=$(tail -1 soak-memory.csv | cut -d, -f3)
peak=$(tail -n +2 soak-memory.csv | cut -d, -f3 | sort -n | tail -1)
echo "simulated ${seconds} s in ${wall} s of wall time (exit status ${status})"
echo "games started ${started}, finished ${games}; error lines ${errors}"
echo "resident memory: first sample ${first} kB, last ${last} kB, peak ${peak} kB"
echo "$figures"
grep '\[error\]' "$work/err.txt" | sort | uniq -c | head -5
# The run stops at the time limit, so the last game may be unfinished; none before it.
[[ $status -eq 0 && $errors -eq 0 && $started -le $((games + 1)) ]]
