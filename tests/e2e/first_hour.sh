#!/bin/sh
# The first minutes of a new player in the real game under Xvfb: Escape over the settings
# keeps the game screen, a press on a deck while a move plays out becomes its drag, and the
# picture saved at game over shows the board with no panel over it.
# Usage: first_hour.sh VELTRANE_BINARY SAVE_CHECK_BINARY
set -u
GAME=$1
CHECK=$2
WIN_W=540
WIN_H=960

for tool in Xvfb xdotool import convert xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "e2e: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

WORK=$(mktemp -d -t veltrane-e2e-XXXXXX)
XVFB_PID=""
GAME_PID=""
WATCHDOG_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$WATCHDOG_PID" ] && kill "$WATCHDOG_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "e2e: FAIL: $*"
    echo "--- game log ---"
    cat "$WORK/data/veltrane.log" 2>/dev/null | tail -40
    exit 1
}

. "$(dirname "$0")/lib.sh"
start_xvfb

# Everything is over after 60 seconds, whatever happens.
(
    trap 'kill $S 2>/dev/null; exit 0' TERM
    sleep 60 &
    S=$!
    wait $S
    echo "e2e: time is up" >&2
    kill $$
) >/dev/null 2>&1 &
WATCHDOG_PID=$!

mkdir -p "$WORK/data"
# Normal waits one move from its end; Easy starts a new game.
"$CHECK" --write-last-move 7 "$WORK/data/MySavedGameNormalNew.gameData" || fail "cannot write the saved game"
SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$WORK/data" --seed 7 --window ${WIN_W}x${WIN_H} >"$WORK/game.out" 2>&1 &
GAME_PID=$!

WID=$(timeout 20 xdotool search --sync --onlyvisible --name Veltrane 2>/dev/null | head -n 1)
[ -n "$WID" ] || fail "the game window did not appear"
echo "e2e: window $WID"

# Positions below are in units from the surface centre (y up); px and py (lib.sh) turn them into pixels.
eval "$(xdotool getwindowgeometry --shell "$WID")"
shot() { import -window "$WID" "$WORK/$1.png" || fail "no screenshot of the window"; }
# How far two pictures of the same size differ, 0 (same) to 1.
differ() { compare -metric RMSE "$WORK/$1.png" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
far() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d > limit) }'; }

EASY="$WORK/data/MySavedGameEasyNew.gameData"
NORMAL="$WORK/data/MySavedGameNormalNew.gameData"

# First run: a name on the sign-in screen, then the consent panel.
sleep 2
xdotool mousemove --window "$WID" "$(px 0)" "$(py 90)" click 1
sleep 0.3
xdotool type --delay 40 "Ann"
xdotool key Return
i=0
while ! grep -q "showing gdpr panel" "$WORK/data/veltrane.log" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q "showing gdpr panel" "$WORK/data/veltrane.log" || fail "the sign-in did not reach the consent step"
sleep 0.8
xdotool mousemove --window "$WID" "$(px -200)" "$(py -90)" click 1
sleep 0.5
xdotool mousemove --window "$WID" "$(px 0)" "$(py -470)" click 1
i=0
while [ ! -s "$WORK/data/statusGDPR.gdpr" ] && [ $i -lt 30 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$WORK/data/statusGDPR.gdpr" ] || fail "the consent was not recorded"

# The main menu, once the play buttons have slid in.
sleep 2
xdotool mousemove --window "$WID" "$(px 0)" "$(py 80)" click 1   # Easy
# A new player's first game opens the instructions first; their Play button starts it.
sleep 1
xdotool mousemove --window "$WID" "$(px 0)" "$(py -770)" click 1
i=0
while [ ! -s "$EASY" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$EASY" ] || fail "the game screen did not save a new game"
sleep 1.5
shot game

# 1. Settings open on the game screen, then Escape: the panel closes, the game screen stays.
xdotool mousemove --window "$WID" "$(px 250)" "$(py -800)" click 1
sleep 1
shot settings
xdotool key --window "$WID" Escape
sleep 1.2
shot escaped
kill -0 "$GAME_PID" 2>/dev/null || fail "Escape over the settings quit the game"
D_OPEN=$(differ settings "$WORK/game.png")
D_BACK=$(differ escaped "$WORK/game.png")
echo "e2e: settings open differ $D_OPEN, after Escape $D_BACK"
far "$D_OPEN" 0.05 || fail "the settings did not open"
far "$D_BACK" 0.03 && fail "after Escape the window is not the game screen it was"

# With a mouse the piece is held under the pointer.
# 2. A press on deck 0 while the move of deck 1 plays out becomes its drag: released over
# the board's lower right, deck 0's piece is placed there.
xdotool mousemove --window "$WID" "$(px 0)" "$(py -480)"
sleep 0.2
xdotool mousedown 1
for y in -450 -350 -250 -150 -50 50 150 248; do
    xdotool mousemove --window "$WID" "$(px -168)" "$(py $y)"
    sleep 0.04
done
sleep 0.2
xdotool mouseup 1
xdotool mousemove --window "$WID" "$(px -340)" "$(py -480)" mousedown 1   # at once: the decks are locked
sleep 1.5
for y in -450 -400 -300 -200 -88; do
    xdotool mousemove --window "$WID" "$(px 168)" "$(py $y)"
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1
i=0
while [ $i -lt 50 ]; do
    "$CHECK" "$EASY" >"$WORK/easy.txt" 2>/dev/null
    grep -q "^deck0: *$" "$WORK/easy.txt" && grep -q "^deck1: *$" "$WORK/easy.txt" && break
    sleep 0.1
    i=$((i + 1))
done
cat "$WORK/easy.txt"
grep -q "^deck1: *$" "$WORK/easy.txt" || fail "the first piece was not placed"
grep -q "^deck0: *$" "$WORK/easy.txt" || fail "the press made during the lock did not become a drag"

# 3. The last move on Normal: the picture saved at game over is the board, no panel over it.
xdotool key --window "$WID" Escape   # home
sleep 1.5
xdotool mousemove --window "$WID" "$(px 0)" "$(py -140)" click 1   # Normal
sleep 2
xdotool mousemove --window "$WID" "$(px -340)" "$(py -480)"
sleep 0.2
xdotool mousedown 1
for y in -450 -420 -380 -300 -208; do
    xdotool mousemove --window "$WID" "$(px 288)" "$(py $y)"
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 1
shot lastmove   # the board after the last move, before the game-over panel
i=0
PICTURE=""
while [ -z "$PICTURE" ] && [ $i -lt 60 ]; do
    PICTURE=$(ls "$WORK"/data/screenshotNormal*.png 2>/dev/null | head -n 1)
    sleep 0.1
    i=$((i + 1))
done
[ -n "$PICTURE" ] || fail "no picture was saved at game over"
sleep 1.5
shot gameover
convert "$PICTURE" -resize "${WIDTH}x${HEIGHT}!" "$WORK/picture.png"
# The "no room left" notice stands across the middle of the board while the panel waits and
# is gone before the picture is taken: that band is left out of the comparison.
band() { convert "$1" -fill black -draw "rectangle 0,$(py 150) $WIDTH,$(py 10)" "$2"; }
band "$WORK/lastmove.png" "$WORK/lastmove.png"
band "$WORK/gameover.png" "$WORK/gameover.png"
band "$WORK/picture.png" "$WORK/picture.png"
D_PICTURE=$(differ lastmove "$WORK/picture.png")
D_PANEL=$(differ gameover "$WORK/picture.png")
echo "e2e: saved picture differs from the board by $D_PICTURE, from the panel by $D_PANEL"
far "$D_PANEL" 0.05 || fail "the game-over panel did not open over the board"
far "$D_PICTURE" 0.04 && fail "the saved picture is not the board as it stood"

kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped"
echo "e2e: PASS"
exit 0
