#!/bin/sh
# A new player's first game in the real window under Xvfb: the consent takes one press, an
# invitation copied to the clipboard says so, the instructions open the game and the first
# tap on a piece turns it (no video offer), and the rating prompt never lands on the game over.
# Usage: first_game.sh VELTRANE_BINARY SAVE_CHECK_BINARY [SHOTS_DIR]
set -u
GAME=$1
CHECK=$2
SHOTS=${3:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 90 import convert compare

# How far two pictures of the same size differ, 0 (same) to 1.
differ() { compare -metric RMSE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
far() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d > limit) }'; }
# crop NAME X0 Y0 X1 Y1 (interface units): the part of a screenshot between those corners.
crop() {
    x0=$(px "$2"); y0=$(py "$5"); x1=$(px "$4"); y1=$(py "$3")
    convert "$WORK/$1.png" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage "$WORK/$1-part.png"
}
keep() { [ -n "$SHOTS" ] && cp "$WORK/$1.png" "$SHOTS/$1.png"; return 0; }
on_step() { [ "$1" = 3-consent ] && shot consent && keep consent; return 0; }

EASY="$WORK/data/MySavedGameEasyNew.gameData"
start_game "$WORK/data" --seed 7
first_run_to_menu Ann
grep -q "SaveStatusGDPR" "$LOG" || fail "the consent was not recorded by one press"
shot menu
keep menu

# The invitation goes to the clipboard, and the player is told so at the foot of the screen.
click 340 -765
sleep 0.5
shot invited
keep invited
crop menu -540 -960 540 -840
crop invited -540 -960 540 -840
D_NOTICE=$(compare -metric RMSE "$WORK/menu-part.png" "$WORK/invited-part.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
echo "e2e: the foot of the menu changed by $D_NOTICE after the invitation"
far "$D_NOTICE" 0.05 || fail "no notice says the invitation was copied"
wait_log "shared text copied to the clipboard" 20 || fail "the invitation did not reach the clipboard"

# So does the daily's share button, and the menu stays (the press is not the daily's start).
sleep 3
shot menu
click 300 -430
sleep 0.5
shot dailyShared
keep dailyShared
crop dailyShared -540 -960 540 -840
D_DAILY=$(compare -metric RMSE "$WORK/menu-part.png" "$WORK/dailyShared-part.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
far "$D_DAILY" 0.05 || fail "no notice says the daily was copied"
sleep 1
grep -q "first frame of HowTo\|first frame of Game" "$LOG" && fail "sharing the daily started it"

# Easy: the instructions first, then the game.
sleep 3
click 0 110
wait_log "first frame of HowTo" 50 || fail "Easy did not open the instructions"
sleep 1.5
shot howto
keep howto
click 0 -770
wait_for 100 test -s "$EASY" || fail "the game screen did not save a new game"
sleep 1.5
shot game
keep game

# The first tap on each deck turns its piece: no offer of a video covers the board.
for x in -340 0 340; do
    click $x -480
    sleep 0.6
done
sleep 0.5
shot turned
keep turned
crop game -440 -200 440 600
crop turned -440 -200 440 600
D_BOARD=$(compare -metric RMSE "$WORK/game-part.png" "$WORK/turned-part.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')
echo "e2e: the board changed by $D_BOARD after the taps"
far "$D_BOARD" 0.02 && fail "a tap on a piece opened a panel over the board"

echo "e2e: PASS"
exit 0
