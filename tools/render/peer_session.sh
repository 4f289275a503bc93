# Shared by the measuring scripts in tools/render/ (sourced, not run): an Xvfb display of our
# own, and the peer pinball game (Debian's `pinball`) set up and driven with a ball in play.
# A script calls begin_session with its name first.

# Makes the scratch directory $work and names the script ($tool, for messages); at exit the
# processes in $driver_pid, $app_pid and $xvfb_pid are stopped and $work is removed.
begin_session() {
    tool=$1
    work=$(mktemp -d "/tmp/$tool.XXXXXX")
    xvfb_pid=""
    app_pid=""
    driver_pid=""
    trap end_session EXIT
}
end_session() {
    [ -n "$driver_pid" ] && kill "$driver_pid" 2>/dev/null || true
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}

# Starts Xvfb with GLX on the first free display in FIRST..LAST at SIZE (WxH); sets
# $xvfb_pid and exports DISPLAY.
start_xvfb() {
    local first=$1 last=$2 size=$3 display="" n
    for n in $(seq "$first" "$last"); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "$tool: no free X display" >&2; exit 1; }
    Xvfb "$display" -screen 0 "${size}x24" +extension GLX -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# The peer's settings in $work/home (run it with HOME="$work/home"): a WxH window, no sound,
# and the keys the driver below presses.
peer_config() {
    local w=${1%x*} h=${1#*x}
    mkdir -p "$work/home/.emilia"
    cat >"$work/home/.emilia/pinball" <<CFG
size: $w $h
sound: 0
music: 0
view: 0
bpp: 16
fullscreen: 0
lights: 1
brightness: 0.5
texture_filter: 0
showfps: 0
fire: 0
keyboard: bottomnudge 32
keyboard: launch 13
keyboard: leftflip 304
keyboard: leftnudge 306
keyboard: reset 114
keyboard: rightflip 303
keyboard: rightnudge 305
ratio: 0
CFG
}

# Once the peer (process $app_pid) has opened its window: loads its first table, plays, and
# keeps a ball in play (launch, a no-op while one rolls, and flip, twice a second) from a
# background driver whose process is $driver_pid.
peer_play() {
    local window="" key
    for _ in $(seq 100); do
        window=$(xdotool search --name 'Emilia Pinball' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "$tool: the peer opened no window" >&2; exit 1; }
    sleep 1.5
    xdotool windowfocus "$window"
    # Main menu: Load table -> the first table -> back on the menu: Play -> launch the ball.
    for key in Down Return Return Up Return Return; do
        sleep 0.6
        xdotool key "$key"
    done
    (while kill -0 "$app_pid" 2>/dev/null; do
        xdotool key Return 2>/dev/null || true
        xdotool key Shift_L Shift_R 2>/dev/null || true
        sleep 0.5
    done) &
    driver_pid=$!
}
