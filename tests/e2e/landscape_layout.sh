#!/bin/sh
# The landscape layout in the real window under Xvfb: at 1280 x 800 the board stands on the
# left, large, and takes a piece dragged with the mouse from the decks on the right and one
# placed with the keys; resized to 1920 x 1080 it is laid out again and takes a dragged piece
# there too; back at a portrait size the keys still play. Then by night, and in Arabic (the
# board on the right), at both sizes. Checks the saved game after every move and the pictures.
# Usage: landscape_layout.sh VELTRANE_BINARY SAVE_CHECK_BINARY [SHOTS_DIR]
set -u
GAME=$1
CHECK=$2
SHOTS=${3:-}
E2E_SCREEN=1920x1200x24
WIN_W=1280
WIN_H=800
. "$(dirname "$0")/lib.sh"
e2e_begin 200 import convert

SAVE="$WORK/data/MySavedGameEasyNew.gameData"
keep() { [ -n "$SHOTS" ] && cp "$WORK/$1.png" "$SHOTS/$1.png"; return 0; }
placed() {
    "$CHECK" "$SAVE" >"$WORK/now.txt" 2>/dev/null
    sed -n 's/^board: *//p' "$WORK/now.txt" | wc -w
}
placed_at_least() { [ "$(placed)" -ge "$1" ]; }
geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }
# The game panel's units in landscape: the 3072 x 1920 surface fitted to the window, the panel
# drawn 1.92 times larger, its centre at the window's centre; a mirrored layout (MIRROR=-1)
# takes x the other way.
MIRROR=1
lx() { awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v m="$MIRROR" 'BEGIN { s = (w / 3072 < h / 1920) ? w / 3072 : h / 1920; printf "%d", w / 2 + m * x * s * 1.92 }'; }
ly() { awk -v w="$WIDTH" -v h="$HEIGHT" -v y="$1" 'BEGIN { s = (w / 3072 < h / 1920) ? w / 3072 : h / 1920; printf "%d", h / 2 - y * s * 1.92 }'; }
# drag_deck SLOT_X: the deck at SLOT_X (-250, 0, 250 from the middle one) to the board's middle.
drag_deck() {
    xdotool mousemove --window "$WID" "$(lx $((400 + $1)))" "$(ly -160)"
    sleep 0.2
    xdotool mousedown 1
    for step in 300 100 -100 -300 -410; do
        xdotool mousemove --window "$WID" "$(lx "$step")" "$(ly 0)"
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
}
keys() {
    for k in "$@"; do
        xdotool key --window "$WID" "$k"
        sleep 0.15
    done
}
# resize W H: the window at the screen's top-left corner, W x H, so all of it shows.
resize() {
    xdotool windowmove --sync "$WID" 0 0 2>/dev/null || xdotool windowmove "$WID" 0 0
    xdotool windowsize --sync "$WID" "$1" "$2" 2>/dev/null || xdotool windowsize "$WID" "$1" "$2"
    sleep 1.5
    geometry
    [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] || fail "the window is ${WIDTH}x$HEIGHT, not $1x$2"
}
# board_at PICTURE: the board's frame stands where the landscape layout puts it, on both of its
# sides, in a colour of its own against the background above it.
pixel() { convert "$WORK/$1.png" -crop "1x1+$2+$3" -format "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]" info:; }
board_at() {
    BG=$(pixel "$1" "$(lx -410)" "$(ly 460)")
    for x in -755 -65; do
        FRAME=$(pixel "$1" "$(lx "$x")" "$(ly 0)")
        echo "$BG $FRAME" | awk '{ d = ($1-$4)^2 + ($2-$5)^2 + ($3-$6)^2; exit !(d > 300) }' ||
            fail "$1: no board frame at x $x ($FRAME on a background of $BG)"
    done
}

start_game "$WORK/data" --seed 7
first_run_to_menu Ann
start_easy "$SAVE"
sleep 2
geometry
shot landscape-1280x800-day
keep landscape-1280x800-day
board_at landscape-1280x800-day

drag_deck -250
wait_for 100 placed_at_least 1 || fail "a piece dragged with the mouse in landscape was not placed"
FIRST=$(placed)
sleep 1
keys 2 Right Down Down Down Down Down Return
wait_for 100 placed_at_least $((FIRST + 1)) || fail "the keys did not place a piece in landscape"
SECOND=$(placed)
sleep 1

resize 1920 1080
shot landscape-1920x1080-day
keep landscape-1920x1080-day
board_at landscape-1920x1080-day
drag_deck 250
wait_for 100 placed_at_least $((SECOND + 1)) || fail "a piece dragged at 1920 x 1080 was not placed"
THIRD=$(placed)
sleep 1.5

# Portrait again: the portrait layout, and the keys play on it.
resize 540 960
shot portrait-again
keys 1 Right Right Right Right Right Right Right Up Up Up Return
wait_for 100 placed_at_least $((THIRD + 1)) || fail "the keys did not place a piece back in portrait"
echo "e2e: played in both shapes"
stop_game

# night_arabic NIGHT LANGUAGE NAME: the game screen again at both sizes.
again() {
    printf '{"howToSeen":{"i":1},"nightEnabled":{"i":%s},"language":{"s":"%s"}}' "$1" "$2" >"$WORK/data/preferences.json"
    WIN_W=1280
    WIN_H=800
    start_game "$WORK/data" --seed 7 --window 1280x800
    wait_log "first frame of MainMenu" || fail "$3: the menu did not open"
    sleep 2
    click 0 80
    wait_log "first frame of Game" 60 || fail "$3: the game did not open"
    sleep 2.5
    geometry
    shot "landscape-1280x800-$3"
    keep "landscape-1280x800-$3"
    board_at "landscape-1280x800-$3"
    resize 1920 1080
    shot "landscape-1920x1080-$3"
    keep "landscape-1920x1080-$3"
    board_at "landscape-1920x1080-$3"
    stop_game
}
again 1 English night
MIRROR=-1
again 0 Arabic arabic
echo "e2e: PASS"
exit 0
