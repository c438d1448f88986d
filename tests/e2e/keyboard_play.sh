#!/bin/sh
# Plays with the keyboard alone, under Xvfb: chooses Easy and passes the instructions with Tab
# and Enter, places two pieces with the digit keys, the arrows and Enter (the second one turned
# with R after the developers' "+3" button gave rotations), opens and closes the settings from
# the focus, and quits with Escape and the question's Quit. Checks the saved game and the pictures of the window.
# Usage: keyboard_play.sh VELTRANE_BINARY SAVE_CHECK_BINARY
set -u
GAME=$1
CHECK=$2
. "$(dirname "$0")/lib.sh"
e2e_begin 60 import convert compare

SAVE="$WORK/data/MySavedGameEasyNew.gameData"
# No turns to start with: a turn asks for a video, as it does once the free turns are spent.
start_game "$WORK/data" --seed 7 --start-rotations 0

keys() {
    for k in "$@"; do
        xdotool key --window "$WID" "$k"
        sleep 0.15
    done
}
differ() { [ "$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | cut -d' ' -f1)" -gt 2000 ]; }
placed() {
    "$CHECK" "$SAVE" >"$WORK/now.txt" 2>/dev/null
    sed -n 's/^board: *//p' "$WORK/now.txt" | wc -w
}
wait_placed() { wait_for 100 placed_at_least "$1" || fail "$2"; }
placed_at_least() { [ "$(placed)" -ge "$1" ]; }

# First run, keys only: the first Tab shows the focus on the name field, Enter starts typing,
# Enter signs in; on the consent panel Tab and Enter accept, which ends the step.
wait_log "Starting with menu" || fail "the start screen did not go on"
sleep 1.5
keys Tab Return
xdotool type --window "$WID" --delay 60 "Ann"
keys Return
wait_log "showing gdpr panel" || fail "the sign-in did not reach the consent step"
sleep 1
keys Tab Return
wait_for 30 test -s "$WORK/data/statusGDPR.gdpr"
grep -q '"status":true' "$WORK/data/statusGDPR.gdpr" 2>/dev/null || fail "the consent was not recorded"

# The menu, the focus still shown on its top row (How to play, the settings): the second Tab
# reaches Easy, once the play buttons are in.
wait_log "first frame of MainMenu" || fail "the consent did not lead to the menu"
sleep 2.5
keys Tab Tab Return
# A new player's first game opens the instructions: Shift+Tab wraps round to Play.
wait_log "first frame of HowTo" || fail "Easy did not open the instructions"
sleep 1
keys shift+Tab Return
wait_for 100 test -s "$SAVE" || fail "the game screen did not save a new game"
sleep 1
[ "$(placed)" -eq 0 ] || fail "a new game does not start on an empty board"

# The middle deck, two cells right and one down, placed.
keys 2 Right Right Down Return
wait_placed 1 "the first piece was not placed"
FIRST=$(placed)
grep -q "^deck1: *$" "$WORK/now.txt" || fail "the middle deck still holds its piece"

# A turn of the right deck's piece with no rotations left asks for a video, as a tap does;
# the focus goes to that panel's close button, and Enter closes it.
keys 3
sleep 0.3
shot beforeTurn
keys r
sleep 1
shot turnAsked
differ beforeTurn turnAsked || fail "R did nothing"
keys Return
sleep 1
shot turnClosed
differ turnAsked turnClosed || fail "Enter did not close the rotations panel"
# Held over the board, Escape sends the piece home (and does not leave the game); then the
# left deck to the bottom-left corner.
keys 1 Down Escape
sleep 0.5
keys 1 Down Down Down Down Down Down Down Left Left Left Return
wait_placed $((FIRST + 1)) "the second piece was not placed"
grep -q "^deck0: *$" "$WORK/now.txt" || fail "the left deck still holds its piece"
cat "$WORK/now.txt"
sleep 1

# The settings: the gear ends the bottom row, so Shift+Tab from the only deck left reaches it.
keys 3
sleep 0.3
shot closed
keys shift+Tab Return
sleep 1
shot open
differ closed open || fail "the settings did not open"
# The focus starts on the close button; Tab reaches the music slider, Left turns it down twice.
keys Tab Left Left shift+Tab Return
sleep 1
shot closedAgain
differ open closedAgain || fail "the close button did not close the settings"
# The focus is back on the gear: Enter opens the settings again, and Enter on close shuts them.
keys Return
sleep 1
shot reopened
differ closedAgain reopened || fail "the focus did not come back to the settings button"
keys Return
sleep 1

COLOURS=$(convert "$WORK/open.png" -format %k info:)
[ "$COLOURS" -ge 16 ] || fail "the window looks blank ($COLOURS colours)"

# Escape goes back to the menu; there it asks, with the focus on Cancel, and Tab, Enter quits.
keys Escape
sleep 1
keys Escape
sleep 1
gone() { ! kill -0 "$GAME_PID" 2>/dev/null; }
gone && fail "Escape on the menu quit without asking"
keys Tab Return
wait_for 50 gone || fail "the question's Quit did not quit"
GAME_PID=""
grep -Eq '"musicVolume":\{"f":0\.(6|59)' "$WORK/data/preferences.json" || fail "the music slider did not move: $(cat "$WORK/data/preferences.json")"
echo "e2e: PASS"
exit 0
