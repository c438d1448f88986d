#!/bin/sh
# Plays the game screen with a gamepad alone, under Xvfb: SDL's virtual pad is plugged in while
# the game runs, places a piece with the d-pad and A, turns one with X and places it, opens the
# settings with Start and closes them with B, and is pulled out (veltrane_pad_play does the
# play and its checks). Then checks the pictures it took of the window.
# Usage: gamepad_play.sh PAD_PLAY_BINARY [FOLDER_TO_KEEP_THE_PICTURES_IN]
set -u
GAME=$1
KEEP=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 90 convert

mkdir -p "$WORK/data"
# The desktop's own libraries (D-Bus, the X client) keep memory to the process's end.
SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$GAME" "$WORK/data" "$WORK" >"$WORK/play.out" 2>&1
code=$?
cat "$WORK/play.out"
[ $code -eq 0 ] || fail "the play with the pad failed"
for picture in pad-lifted pad-settings; do
    [ -s "$WORK/$picture.png" ] || fail "no picture $picture"
    colours=$(convert "$WORK/$picture.png" -format %k info:)
    [ "$colours" -ge 16 ] || fail "$picture looks blank ($colours colours)"
    [ -n "$KEEP" ] && cp "$WORK/$picture.png" "$KEEP/"
done
echo "e2e: PASS"
exit 0
