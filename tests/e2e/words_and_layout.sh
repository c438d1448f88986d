#!/bin/sh
# Words and layout in the real window under Xvfb: in Russian the captions of the menu's round
# buttons stay apart, and the picture a game over shares is the board with the game's name and
# its score, with none of the game's buttons in it.
# Usage: words_and_layout.sh VELTRANE_BINARY SAVE_CHECK_BINARY [SHOTS_DIR]
set -u
GAME=$1
CHECK=$2
SHOTS=${3:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 90 import convert

keep() { [ -n "$SHOTS" ] && cp "$WORK/$1.png" "$SHOTS/$1.png"; return 0; }
# spread NAME X0 Y0 X1 Y1 (interface units): how much a part of a picture varies, 0 when it
# is one flat colour.
spread() {
    x0=$(px "$2"); y0=$(py "$5"); x1=$(px "$4"); y1=$(py "$3")
    convert "$1" -crop "$((x1 - x0))x$((y1 - y0))+$x0+$y0" +repage -colorspace Gray -format "%[fx:standard_deviation]" info:
}
flat() { awk -v d="$1" 'BEGIN { exit !(d < 0.02) }'; }

NORMAL="$WORK/data/MySavedGameNormalNew.gameData"
mkdir -p "$WORK/data"
"$CHECK" --write-last-move 7 "$NORMAL" || fail "cannot write the saved game"
LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
# A shared picture is saved in the pictures folder: this test's own.
mkdir -p "$WORK/pictures"
XDG_PICTURES_DIR="$WORK/pictures" XDG_CONFIG_HOME="$WORK/config"
export LC_ALL LANG XDG_PICTURES_DIR XDG_CONFIG_HOME
start_game "$WORK/data" --seed 7
first_run_to_menu Ann
shot menu
keep menu
# Between the columns of round buttons, where one caption would run into the next.
for x in -170 170; do
    for row in -659 -864; do
        S=$(spread "$WORK/menu.png" $((x - 12)) $((row - 30)) $((x + 12)) $((row + 30)))
        flat "$S" || fail "the menu's captions run into each other at ($x, $row) ($S)"
    done
done
echo "e2e: the Russian captions keep apart"

# The last move on Normal, past the instructions; then the game over's share.
click 0 -70
wait_log "first frame of HowTo" 30 && { sleep 1; click 0 -770; }
sleep 2.5
drag_piece -340 -480 288 -450 -420 -380 -300 -208
wait_log "easyPath is" 100 || fail "the game did not end"
sleep 3
click 210 -295
wait_log "shared picture saved as" 40 || fail "the picture was not shared"
PICTURE=$(ls "$WORK"/pictures/veltrane-*.png 2>/dev/null | head -n 1)
[ -n "$PICTURE" ] || fail "no shared picture in the pictures folder"
cp "$PICTURE" "$WORK/shared.png"
keep shared
# Where the home button and the bottom bar's buttons are on the game screen: flat paper.
for at in "-470 820 -390 900" "-290 -840 -210 -760" "210 -840 290 -760"; do
    set -- $at
    S=$(spread "$WORK/shared.png" "$1" "$2" "$3" "$4")
    flat "$S" || fail "the shared picture shows the game's buttons near ($1, $2) ($S)"
done
# The board is in it, and the caption under it.
S=$(spread "$WORK/shared.png" -300 -100 300 400)
flat "$S" && fail "the shared picture has no board"
S=$(spread "$WORK/shared.png" -300 -460 300 -380)
flat "$S" && fail "the shared picture has no caption"
echo "e2e: the shared picture is the board with its caption"

kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped"
echo "e2e: PASS"
exit 0
