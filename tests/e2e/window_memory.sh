#!/bin/sh
# The window comes back with the size and place it had when the game closed; a damaged
# placement file or a place off every display is logged and the window opens centred.
# Usage: window_memory.sh VELTRANE_BINARY SOURCE_DIR
set -u
GAME=$1
. "$2/scripts/lib/xvfb.sh"
for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "e2e: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

WORK=$(mktemp -d -t veltrane-window-XXXXXX)
XVFB_PID=""
GAME_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
fail() {
    echo "e2e: FAIL: $*"
    tail -20 "$WORK/data/veltrane.log" 2>/dev/null
    exit 1
}
start_xvfb "$WORK" 1280x1024x24 || fail "Xvfb did not start"
mkdir -p "$WORK/data"

# Starts the game and sets WID, X, Y, WIDTH and HEIGHT from its window.
open_game() {
    SDL_AUDIODRIVER=dummy timeout 30 "$GAME" --data-dir "$WORK/data" "$@" >>"$WORK/game.out" 2>&1 &
    GAME_PID=$!
    WID=$(timeout 15 xdotool search --sync --onlyvisible --name Veltrane 2>/dev/null | head -n 1)
    [ -n "$WID" ] || fail "the game window did not appear"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$WID")"
}
# Closes the game as the desktop would (SDL turns SIGTERM into a quit). The exit status is not
# asked: under LeakSanitizer the X and GL libraries' own leftovers at exit make it non-zero.
close_game() {
    kill -TERM "$GAME_PID"
    wait "$GAME_PID"
    GAME_PID=""
    [ "$(grep -c '^Veltrane stopped' "$WORK/data/veltrane.log")" -eq "$1" ] || fail "the game did not close cleanly"
    if grep -E "ERROR: AddressSanitizer|runtime error:" "$WORK/game.out"; then fail "the sanitizers found a fault"; fi
}

open_game
[ "$WIDTH" -eq 540 ] && [ "$HEIGHT" -eq 960 ] || fail "first window is ${WIDTH}x$HEIGHT, not 540x960"
xdotool windowmove "$WID" 120 40 windowsize "$WID" 450 800
sleep 0.5
close_game 1
grep -q '"width":450,"height":800,"x":120,"y":40' "$WORK/data/window.json" || fail "placement not saved: $(cat "$WORK/data/window.json")"

open_game
[ "$X $Y $WIDTH $HEIGHT" = "120 40 450 800" ] || fail "window came back at $X,$Y ${WIDTH}x$HEIGHT"
close_game 2

# The command line's size wins over the remembered one.
open_game --window 400x700
[ "$WIDTH $HEIGHT" = "400 700" ] || fail "--window gave ${WIDTH}x$HEIGHT"
close_game 3

printf '{"width":500,"height":900,"x":9000,"y":10}' >"$WORK/data/window.json"
open_game
[ "$WIDTH $HEIGHT" = "500 900" ] || fail "size lost with an off-display place: ${WIDTH}x$HEIGHT"
[ "$X" -eq $(((1280 - 500) / 2)) ] || fail "a place off every display was not centred (x $X)"
grep -q "is off every display" "$WORK/data/veltrane.log" || fail "no log line for the place off every display"
close_game 4

printf '{"width":"wide","height":' >"$WORK/data/window.json"
open_game
[ "$WIDTH $HEIGHT" = "540 960" ] || fail "a damaged file gave ${WIDTH}x$HEIGHT"
grep -q "Window placement: not a JSON object" "$WORK/data/veltrane.log" || fail "no log line for the damaged file"
close_game 5

echo "e2e: PASS"
