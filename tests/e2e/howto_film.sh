#!/bin/sh
# The how-to film as a player watches it, in the real game under Xvfb: from the menu's "How to
# play", the film plays; in its turn chapter (after the cascade has earned an achievement in
# the film's own game) the screen beside the film's board keeps the colour it had in the first
# chapter: no panel covers it. The picture is kept when VELTRANE_E2E_SHOTS names a folder.
# Usage: howto_film.sh VELTRANE_BINARY
set -u
GAME=$1
SHOTS=${VELTRANE_E2E_SHOTS:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 90 import convert

keep() { [ -z "$SHOTS" ] || { mkdir -p "$SHOTS" && cp "$WORK/$1.png" "$SHOTS/$2.png"; }; }
# The film's picture (432 x 768) fills a 648 x 1152 box centred 110 above the middle of the
# surface: a film pixel in window pixels.
film_x() { px "$(awk -v x="$1" 'BEGIN { printf "%d", -324 + 1.5 * x }')"; }
film_y() { py "$(awk -v y="$1" 'BEGIN { printf "%d", 686 - 1.5 * y }')"; }
colour() { convert "$WORK/$1.png" -format "%[pixel:p{$(film_x "$2"),$(film_y "$3")}]" info: | tr -dc '0-9,'; }
near() {
    echo "$1 $2" | awk -F'[ ,]' '{ d = ($1 - $4) ^ 2 + ($2 - $5) ^ 2 + ($3 - $6) ^ 2; exit !(d < 30 * 30) }'
}

start_game "$WORK/data" --seed 7
first_run_to_menu Ann
click -300 860
wait_log "first frame of HowTo" || fail "How to play did not open the instructions"
sleep 1
click 0 -580
started=$(date +%s)
sleep 3
shot chapter1
# Beside the board: the film's left margin, and the right one lower down.
LEFT1=$(colour chapter1 8 110)
RIGHT1=$(colour chapter1 424 480)
# The turn chapter runs from 18.5 s to 25 s of the film.
sleep $((21 - ($(date +%s) - started)))
shot turn
keep turn howto_film_window_turn_chapter
LEFT=$(colour turn 8 110)
RIGHT=$(colour turn 424 480)
echo "e2e: beside the board: left $LEFT1 then $LEFT, right $RIGHT1 then $RIGHT"
near "$LEFT1" "$LEFT" && near "$RIGHT1" "$RIGHT" || fail "something covers the film's turn chapter"
# The film is there: the rim of its board is not the colour of the screen.
near "$(colour turn 78 350)" "$LEFT1" && fail "the film does not show"
stop_game
echo "e2e: PASS"
exit 0
