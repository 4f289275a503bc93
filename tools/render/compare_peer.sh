#!/bin/bash
# Measures what a frame costs us against a peer pinball game (Debian's `pinball`), side by side
# on one Xvfb with Mesa's llvmpipe, the ball in play in both.
#
#   tools/render/compare_peer.sh [--seconds S] [--warmup S] [--rounds N] [--size WxH]
#                                [--quality "Good Fastest"] [--tall WxH] [--game PATH]
#                                [--before PATH]
#
# Both games get the same preloaded shim (swapcount.c), which counts the frames each shows
# (every SDL buffer swap) and samples the process's CPU time (all threads, llvmpipe's too) and
# the wall clock. After a warm-up, two samples S seconds apart give frames per second and CPU
# milliseconds per frame. The peer and our game take turns, round after round, so a change in
# the machine's load falls on both. A last run of our game at the lowest quality in the tall
# phone size (--tall, default 1080x1920) reports its frames per second. --before adds another
# build of our game (say, the one before a change) to every round and to the tall run, so a
# change is measured against the peer and against itself under the same load.
#
# The peer is driven with keys (xdotool): load its first table, play, then launch the ball and
# flip every half second; ours plays itself (--autoplay) after its Play button is pressed.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
game="$root/build/release/src/app/tractorbeam"
peer=/usr/games/pinball
seconds=10
warmup=4
rounds=2
size=640x480
tall=1080x1920
qualities="Good Fastest"
before=""

while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --warmup) warmup=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --tall) tall=$2; shift 2 ;;
        --quality) qualities=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        --before) before=$2; shift 2 ;;
        -h | --help) sed -n '2,19p' "$0"; exit 0 ;;
        *) echo "compare_peer: unknown option $1" >&2; exit 2 ;;
    esac
done

for tool in Xvfb xdotool cc "$peer" "$game" ${before:+"$before"}; do
    command -v "$tool" >/dev/null || { echo "compare_peer: $tool is missing" >&2; exit 1; }
done

. "$root/tools/render/peer_session.sh"
begin_session compare_peer

cc -O2 -shared -fPIC -o "$work/swapcount.so" "$root/tools/render/swapcount.c" -ldl

# A display nobody uses, large enough for the tall window.
start_xvfb 70 99 2048x2048

# The peer is set-group-id, which makes the loader drop the preload: run a plain copy of it.
cp "$peer" "$work/pinball"
sample() { tr -s ' ' <"$1" | head -1; }

# Waits out the warm-up, then prints "fps cpu_ms_per_frame" over the next $seconds.
measure() {
    local count=$1
    sleep "$warmup"
    local a b
    a=$(sample "$count")
    sleep "$seconds"
    b=$(sample "$count")
    awk -v a="$a" -v b="$b" 'BEGIN {
        split(a, p, " "); split(b, q, " ");
        frames = q[1] - p[1]; cpu = q[2] - p[2]; wall = q[3] - p[3];
        if (frames <= 0 || wall <= 0) { print "0 0"; exit }
        printf "%.1f %.2f\n", frames / wall, 1000 * cpu / frames }'
}

run_peer() {
    local count="$work/peer.count"
    rm -f "$count"
    peer_config "$size"
    HOME="$work/home" SWAPCOUNT_FILE="$count" LD_PRELOAD="$work/swapcount.so" \
        "$work/pinball" >"$work/peer.log" 2>&1 &
    app_pid=$!
    peer_play
    for _ in $(seq 100); do [ -s "$count" ] && break; sleep 0.1; done
    [ -s "$count" ] || { echo "compare_peer: the peer shows no frames" >&2; exit 1; }
    measure "$count"
    kill "$driver_pid" 2>/dev/null || true
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
    app_pid=""
    driver_pid=""
}

run_ours() {
    local quality=$1 window=$2 binary=${3:-$game}
    local count="$work/ours.count"
    rm -f "$count"
    local data
    data=$(mktemp -d "$work/data.XXXXXX")
    SDL_VIDEODRIVER=x11 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy SWAPCOUNT_FILE="$count" \
        LD_PRELOAD="$work/swapcount.so" "$binary" --window "$window" --quality "$quality" \
        --autoplay --click Menus/MainMenu/Card/Play@0.3 --data-dir "$data" \
        --seconds "$(awk -v w="$warmup" -v s="$seconds" 'BEGIN { print w + s + 3 }')" \
        >"$work/ours.log" 2>&1 &
    app_pid=$!
    for _ in $(seq 100); do [ -s "$count" ] && break; sleep 0.1; done
    [ -s "$count" ] || { echo "compare_peer: our game shows no frames" >&2; cat "$work/ours.log" >&2; exit 1; }
    measure "$count"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

echo "# $(date -u +%FT%TZ) $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
echo "# $size, $seconds s measured after $warmup s, $rounds rounds; game: $game"
[ -n "$before" ] && echo "# before: $before"
printf '%-6s %-22s %8s %12s %8s\n' round run fps "cpu ms/frame" "x peer"
declare -A sum
for round in $(seq "$rounds"); do
    read -r pfps pcpu < <(run_peer)
    printf '%-6s %-22s %8s %12s %8s\n' "$round" "peer" "$pfps" "$pcpu" "1.00"
    sum[peer]=$(awk -v s="${sum[peer]:-0}" -v c="$pcpu" 'BEGIN { print s + c }')
    for quality in $qualities; do
        for build in ours ${before:+before}; do
            binary=$game
            [ "$build" = before ] && binary=$before
            read -r fps cpu < <(run_ours "$quality" "$size" "$binary")
            ratio=$(awk -v c="$cpu" -v p="$pcpu" 'BEGIN { printf "%.2f", (p > 0 ? c / p : 0) }')
            printf '%-6s %-22s %8s %12s %8s\n' "$round" "$build $quality" "$fps" "$cpu" "$ratio"
            key="$build $quality"
            sum[$key]=$(awk -v s="${sum[$key]:-0}" -v c="$cpu" 'BEGIN { print s + c }')
        done
    done
done
for quality in $qualities; do
    for build in ours ${before:+before}; do
        awk -v q="$build $quality" -v c="${sum[$build $quality]}" -v p="${sum[peer]}" \
            'BEGIN { printf "mean   %-22s %17.2f x peer\n", q, (p > 0 ? c / p : 0) }'
    done
done

lowest=$(echo "$qualities" | awk '{ print $NF }')
for build in ours ${before:+before}; do
    binary=$game
    [ "$build" = before ] && binary=$before
    read -r fps cpu < <(run_ours "$lowest" "$tall" "$binary")
    printf '%-6s %-22s %8s %12s\n' tall "$build $lowest $tall" "$fps" "$cpu"
done
