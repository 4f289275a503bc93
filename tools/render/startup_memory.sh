#!/bin/bash
# Two figures of the game's start-up and weight, each measured the same way every time:
#
#  1. Start to first frame: the game is started offscreen (SDL_VIDEODRIVER=offscreen, silent
#     sound) again and again, and the time from launching the process to the log line of its
#     first shown frame is taken; the median over the runs (the first run warms the file cache
#     and makes the stored settings, and is not counted).
#  2. Resident memory in play against a peer (Debian's `pinball`): both run one after the
#     other on one Xvfb at the same window size with a ball in play; after S seconds the
#     script reads VmRSS and PSS (/proc/PID/smaps_rollup) of each, round after round.
#
#   tools/render/startup_memory.sh [--runs N] [--rounds N] [--seconds S] [--size WxH]
#                                  [--game PATH] [--before PATH] [--no-memory] [--no-startup]
#
# --before PATH measures a second build of the game (an older one) in the same run, turn
# about with the first, so a change's before and after meet the same machine load.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
game="$root/build/release/src/app/tractorbeam"
before=""
peer=/usr/games/pinball
runs=11
rounds=3
seconds=12
size=640x480
do_startup=1
do_memory=1

while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        --before) before=$2; shift 2 ;;
        --no-memory) do_memory=0; shift ;;
        --no-startup) do_startup=0; shift ;;
        -h | --help) sed -n '2,18p' "$0"; exit 0 ;;
        *) echo "startup_memory: unknown option $1" >&2; exit 2 ;;
    esac
done

for tool in python3 "$game"; do
    command -v "$tool" >/dev/null || { echo "startup_memory: $tool is missing" >&2; exit 1; }
done

. "$root/tools/render/peer_session.sh"
begin_session startup_memory

echo "# $(date -u +%FT%TZ) $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "# game: $game${before:+, before: $before}"

if [ "$do_startup" = 1 ]; then
    # Launch to the first-frame log line, in milliseconds, one line per run.
    GAME="$game" BEFORE="$before" RUNS="$runs" WORK="$work" python3 - <<'PY'
import os, statistics, subprocess, tempfile, time

runs, work = int(os.environ["RUNS"]), os.environ["WORK"]
games = [("ours", os.environ["GAME"])]
if os.environ["BEFORE"]:
    games.insert(0, ("before", os.environ["BEFORE"]))
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
# One store per game for every run, as a player's second start finds it (the first run,
# not counted, makes it and warms the file cache).
data = {name: tempfile.mkdtemp(dir=work) for name, _ in games}
times = {name: [] for name, _ in games}
for run in range(runs + 1):
    for name, game in games:
        start = time.perf_counter()
        p = subprocess.Popen([game, "--data-dir", data[name], "--seconds", "30"], env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        took = None
        for line in p.stderr:
            if "first frame" in line:
                took = (time.perf_counter() - start) * 1000.0
                break
        p.kill()
        p.wait()
        if took is None:
            raise SystemExit("startup_memory: %s logged no first frame" % game)
        if run > 0:
            times[name].append(took)
for name, _ in games:
    t = times[name]
    print("start to first frame (offscreen), %-6s %d runs: median %.0f ms, min %.0f, max %.0f"
          % (name, len(t), statistics.median(t), min(t), max(t)))
    print("  runs (ms): " + " ".join("%.0f" % x for x in t))
PY
fi

[ "$do_memory" = 1 ] || exit 0

for tool in Xvfb xdotool "$peer"; do
    command -v "$tool" >/dev/null || { echo "startup_memory: $tool is missing" >&2; exit 1; }
done

start_xvfb 40 69 1280x1024
peer_config "$size"

# "rss_kib pss_kib" of a process.
memory() {
    local rss pss
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status")
    pss=$(awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup")
    echo "$rss $pss"
}

stop_app() {
    [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null || true
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
    [ -n "$driver_pid" ] && wait "$driver_pid" 2>/dev/null || true
    app_pid=""
    driver_pid=""
}

run_peer() {
    HOME="$work/home" "$peer" >"$work/peer.log" 2>&1 &
    app_pid=$!
    local start=$SECONDS
    peer_play
    sleep $((seconds - (SECONDS - start)))
    memory "$app_pid"
    stop_app
}

run_game() {
    local data
    data=$(mktemp -d "$work/data.XXXXXX")
    SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$1" --window "$size" \
        --autoplay --click Menus/MainMenu/Card/Play@0.3 --data-dir "$data" \
        --seconds $((seconds + 5)) >"$work/ours.log" 2>&1 &
    app_pid=$!
    sleep "$seconds"
    kill -0 "$app_pid" 2>/dev/null || { echo "startup_memory: $1 ended early" >&2; cat "$work/ours.log" >&2; exit 1; }
    memory "$app_pid"
    stop_app
}
run_ours() { run_game "$game"; }
run_before() { run_game "$before"; }

echo "# resident memory at $size after $seconds s in play, $rounds rounds (KiB)"
printf '%-6s %-6s %10s %10s\n' round run VmRSS PSS
declare -A sum
runs_of=(peer ours)
[ -n "$before" ] && runs_of=(peer before ours)
for round in $(seq "$rounds"); do
    for who in "${runs_of[@]}"; do
        read -r rss pss < <("run_$who")
        printf '%-6s %-6s %10s %10s\n' "$round" "$who" "$rss" "$pss"
        sum[$who.rss]=$(( ${sum[$who.rss]:-0} + rss ))
        sum[$who.pss]=$(( ${sum[$who.pss]:-0} + pss ))
    done
done
for who in "${runs_of[@]}"; do
    [ "$who" = peer ] && continue
    awk -v who="$who" -v r="${sum[$who.rss]}" -v pr="${sum[peer.rss]}" -v s="${sum[$who.pss]}" \
        -v ps="${sum[peer.pss]}" -v n="$rounds" 'BEGIN {
            printf "mean   %-6s %10.0f %10.0f   vs peer %10.0f %10.0f: VmRSS %.2f x, PSS %.2f x\n",
                who, r / n, s / n, pr / n, ps / n, r / pr, s / ps }'
done
