#!/bin/sh
# The first minutes of a new player in the real game under Xvfb: Escape over the settings
# keeps the game screen, a press on a deck while a move plays out becomes its drag, and the
# picture saved at game over shows the board with no panel over it.
# Usage: first_hour.sh VELTRANE_BINARY SAVE_CHECK_BINARY
set -u
GAME=$1
CHECK=$2
. "$(dirname "$0")/lib.sh"
e2e_begin 60 import convert compare

# How far two pictures of the same size differ, 0 (same) to 1.
differ() { compare -metric RMSE "$WORK/$1.png" "$2" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
far() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d > limit) }'; }

EASY="$WORK/data/MySavedGameEasyNew.gameData"
NORMAL="$WORK/data/MySavedGameNormalNew.gameData"

# Normal waits one move from its end; Easy starts a new game.
mkdir -p "$WORK/data"
"$CHECK" --write-last-move 7 "$NORMAL" || fail "cannot write the saved game"
start_game "$WORK/data" --seed 7
first_run_to_menu Ann
start_easy "$EASY"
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
drag_piece -340 -480 288 -450 -420 -380 -300 -208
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
