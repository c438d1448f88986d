#!/bin/sh
# Under a real window manager, which frames the window and places it, the window comes back
# exactly where it was, restart after restart: no creep by the frame's size. Sound pauses away
# from the focus, and M mutes.
# Usage: window_manager.sh VELTRANE_BINARY SOURCE_DIR
set -u
GAME=$1
. "$2/scripts/lib/xvfb.sh"
for tool in Xvfb xdotool xdpyinfo openbox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "e2e: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

WORK=$(mktemp -d -t veltrane-wm-XXXXXX)
XVFB_PID=""
WM_PID=""
GAME_PID=""
WATCH_PID=""
cleanup() {
    [ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
# What was going on, for a failure and for ctest's timeout alike.
report() {
    cat "$WORK/trace" 2>/dev/null
    echo "-- game output"; tail -20 "$WORK/game.out" 2>/dev/null
    echo "-- game log"; tail -20 "$WORK/data/veltrane.log" 2>/dev/null
    echo "-- window manager"; tail -20 "$WORK/openbox.log" 2>/dev/null
    kill -0 "$WM_PID" 2>/dev/null || echo "(the window manager is not running)"
    echo "-- window manager waits in $(cat /proc/"$WM_PID"/wchan 2>/dev/null) / $(cut -d' ' -f1 /proc/"$WM_PID"/syscall 2>/dev/null)"
    timeout 5 xdpyinfo >/dev/null 2>&1 && echo "-- the display answers" || echo "-- the display does not answer"
    xwininfo -root -tree 2>/dev/null | grep -i "veltrane" | head -5
    # Where a game that is still running waits: each thread's kernel wait and system call.
    game=$([ -n "$GAME_PID" ] && pgrep -P "$GAME_PID" | head -n 1)
    for pid in $game $([ -n "$game" ] && pgrep -P "$game"); do
        for task in /proc/"$pid"/task/*; do
            echo "-- game thread $(basename "$task") $(cat "$task/comm" 2>/dev/null): $(cat "$task/wchan" 2>/dev/null) / $(cut -d' ' -f1 "$task/syscall" 2>/dev/null)"
        done
    done
}
trap 'echo "e2e: stopped from outside"; report; exit 1' INT TERM
fail() {
    echo "e2e: FAIL: $*"
    report
    exit 1
}
# ctest's own timeout kills without a word: stop first, and say where it was.
(sleep 210 && kill -TERM $$) >/dev/null 2>&1 &
WATCH_PID=$!
# -noreset: the display starts over whenever its last client leaves, and the window manager,
# connecting just after the check that the display answers, was refused or left waiting for
# the display's greeting on a busy machine.
start_xvfb "$WORK" 1280x1024x24 -noreset || fail "Xvfb did not start"
mkdir -p "$WORK/data" "$WORK/config"
XDG_CONFIG_HOME="$WORK/config" openbox >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
i=0
# The client list is the last thing it sets up: before that, a window mapped meanwhile could be
# left unmanaged.
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q 'window id'; do
    i=$((i + 1))
    [ $i -lt 300 ] || fail "openbox did not start"
    sleep 0.1
done

# Starts the game and sets WID, X, Y, WIDTH and HEIGHT from its window.
# Now and then the window manager leaves a new window unmapped and the game waits for ever for
# it to show (seen on a busy machine, the window never framed): that start is told and tried
# once more. What is checked here is where the window comes back, not whether it maps.
open_game() {
    for patience in 30 60; do
        # (Under LeakSanitizer, SDL's video start leaves what the desktop bus library allocated;
        # the game's own code is checked by the unit tests.)
        SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 120 "$GAME" --data-dir "$WORK/data" >>"$WORK/game.out" 2>&1 &
        GAME_PID=$!
        WID=$(timeout "$patience" xdotool search --sync --onlyvisible --name Veltrane 2>/dev/null | head -n 1)
        [ -n "$WID" ] && break
        echo "e2e: the game's window did not show in $patience s: $(xwininfo -root -tree 2>/dev/null | grep -c '"Veltrane"') unmanaged, starting again"
        pkill -KILL -P "$GAME_PID" 2>/dev/null  # it waits inside the display library: no TERM reaches it
        wait "$GAME_PID" 2>/dev/null
        GAME_PID=""
    done
    [ -n "$WID" ] || fail "the game window did not appear"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$WID")"
}
close_game() {
    kill -TERM "$GAME_PID"
    wait "$GAME_PID" || echo "the game ended with status $?" >>"$WORK/trace"
    GAME_PID=""
    echo "saved: $(cat "$WORK/data/window.json")" >>"$WORK/trace"
}

open_game
xdotool windowmove "$WID" 200 120
sleep 2  # the game hears of the move from the window manager (slowly, on a busy machine)
eval "$(xdotool getwindowgeometry --shell "$WID")"
FIRST="$X $Y $WIDTH $HEIGHT"
close_game
for run in 1 2 3; do
    open_game
    [ "$X $Y $WIDTH $HEIGHT" = "$FIRST" ] || fail "restart $run put the window at $X $Y ${WIDTH}x$HEIGHT, not $FIRST"
    close_game
done

# Away from the focus the sound pauses, and goes on when the window has it again; M mutes and
# unmutes (a key the window manager hands to the focused window).
open_game
timeout 30 xdotool windowactivate --sync "$WID" 2>/dev/null
timeout 30 xdotool windowminimize --sync "$WID" || fail "the window did not minimize"
sleep 0.5
grep -q "Sound paused: the window lost the focus" "$WORK/data/veltrane.log" || fail "the sound did not pause"
timeout 30 xdotool windowactivate --sync "$WID" 2>/dev/null
sleep 0.5
grep -q "Sound goes on" "$WORK/data/veltrane.log" || fail "the sound did not go on"
xdotool key --window "$WID" Escape  # the sign-in screen's name field takes letters
sleep 0.3
xdotool key --window "$WID" m
sleep 0.3
grep -q "Sound muted" "$WORK/data/veltrane.log" || fail "M did not mute"
xdotool key --window "$WID" m
sleep 0.3
grep -q "Sound on again" "$WORK/data/veltrane.log" || fail "M did not unmute"
close_game
echo "e2e: PASS ($FIRST)"
