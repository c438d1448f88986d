#!/bin/sh
# Practice in the real window under Xvfb: the menu's practice entry on the Easy board opens a
# practice game, "Coach" shows its move on the board, a move and "Undo" take the game back, and
# practice writes its own record, never the board's saved game. By day, by night and in Arabic
# (mirrored), with a picture of the coach's hint each time.
# Usage: practice_coach.sh VELTRANE_BINARY [SHOTS_DIR]
set -u
GAME=$1
SHOTS=${2:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 150 import convert

keep() { [ -n "$SHOTS" ] && cp "$WORK/$1.png" "$SHOTS/$1.png"; return 0; }
keys() {
    for k in "$@"; do
        xdotool key --window "$WID" "$k"
        sleep 0.15
    done
    sleep 1.5
}
RECORD="$WORK/data/practiceEasy.json"
# open_practice NAME: the menu's practice entry on Easy, until the game screen is drawn again.
open_practice() {
    n=$(grep -c "first frame of Game" "$LOG")
    click 300 110
    wait_for 600 sh -c "[ \$(grep -c 'first frame of Game' '$LOG') -gt $n ]" ||
        fail "$1: the practice entry did not open the game"
    sleep 1.5
}

# practice_with_hint NAME: from the menu to practice on Easy, the coach's hint shown, a picture.
practice_with_hint() {
    open_practice "$1"
    wait_for 100 test -s "$RECORD" || fail "$1: practice wrote no record of its own"
    click 200 -690
    wait_log "Coach: no move" 1 && fail "$1: the coach found no move on a new board"
    sleep 1
    shot "practice-coach-$1"
    keep "practice-coach-$1"
    COLOURS=$(convert "$WORK/practice-coach-$1.png" -format %k info:)
    [ "$COLOURS" -ge 16 ] || fail "$1: the window looks blank ($COLOURS colours)"
}

start_game "$WORK/data" --seed 7
first_run_to_menu Ann
# A few pieces placed with the keys first, so the coach's move has numbers to meet.
open_practice keys
keys 1 Return
keys 2 Right Right Right Return
keys 3 Down Down Down Return
keys 1 Down Down Right Return
keys 2 Down Down Down Down Down Right Right Right Right Return
keys 3 Down Down Down Down Down Down Return
grep -q '"moves":\[\[' "$RECORD" || fail "the keys placed nothing in practice"
n=$(grep -c "first frame of MainMenu" "$LOG")
click -430 860  # home
wait_for 600 sh -c "[ \$(grep -c 'first frame of MainMenu' '$LOG') -gt $n ]" || fail "home did not lead to the menu"
sleep 2
# Back in: the practice game resumes where it was.
practice_with_hint day
# One more move with the keys, then take it back.
cp "$RECORD" "$WORK/before-move.json"
# Where the earlier moves left room depends on how they went (on a busy machine a key can meet
# a cascade still running), so each deck is tried at the corners, the edges' middles and the
# cursor's own cell until one fits.
S="Down Down Down Down Down Down Down"
N="Up Up Up Up Up Up Up"
E="Right Right Right Right Right Right Right"
W="Left Left Left Left Left Left Left"
for deck in 1 2 3; do
    for cell in "$S $E" "$S $W" "$N $E" "$N $W" "" "$S" "$N" "$E" "$W"; do
        cmp -s "$RECORD" "$WORK/before-move.json" || break 2
        # shellcheck disable=SC2086
        keys "$deck" $cell Return
    done
done
wait_for 100 sh -c "! cmp -s '$RECORD' '$WORK/before-move.json'" || fail "the move is not in the practice record"
sleep 1.5
click -200 -690
wait_for 100 cmp -s "$RECORD" "$WORK/before-move.json" || fail "undo did not take the move back"
[ -e "$WORK/data/MySavedGameEasyNew.gameData" ] && fail "practice wrote the board's own saved game"
stop_game

printf '{"howToSeen":{"i":1},"nightEnabled":{"i":1},"language":{"s":"English"}}' >"$WORK/data/preferences.json"
start_game "$WORK/data" --seed 7
wait_log "first frame of MainMenu" || fail "night: the menu did not open"
sleep 2
practice_with_hint night
stop_game

printf '{"howToSeen":{"i":1},"nightEnabled":{"i":0},"language":{"s":"Arabic"}}' >"$WORK/data/preferences.json"
E2E_RTL=1
start_game "$WORK/data" --seed 7
wait_log "first frame of MainMenu" || fail "arabic: the menu did not open"
sleep 2
practice_with_hint arabic
stop_game
echo "e2e: PASS"
exit 0
