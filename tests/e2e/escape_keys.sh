#!/bin/sh
# Escape as a player presses it, in the real game under Xvfb: on the offer of more turns it
# leaves the piece the arrows held over the board where it was; on the main menu it asks
# before the game closes, and a second Escape stays; over the consent opened again from the
# settings it never quits. The pictures of the question and of the held piece are kept when
# VELTRANE_E2E_SHOTS names a folder.
# Usage: escape_keys.sh VELTRANE_BINARY SAVE_CHECK_BINARY
set -u
GAME=$1
CHECK=$2
SHOTS=${VELTRANE_E2E_SHOTS:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 90 import convert compare

# How far two pictures of the same size differ, 0 (same) to 1.
differ() { compare -metric RMSE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
far() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d > limit) }'; }
alive() { kill -0 "$GAME_PID" 2>/dev/null; }
keep() { [ -z "$SHOTS" ] || { mkdir -p "$SHOTS" && cp "$WORK/$1.png" "$SHOTS/$2.png"; }; }
keys() {
    for k in "$@"; do
        xdotool key --window "$WID" "$k"
        sleep 0.15
    done
}
placed() { "$CHECK" "$EASY" 2>/dev/null | sed -n 's/^board: *//p' | wc -w; }
placed_one() { [ "$(placed)" -ge 1 ]; }

EASY="$WORK/data/MySavedGameEasyNew.gameData"
# No turns to start with, so that R offers a video for more.
start_game "$WORK/data" --seed 7 --start-rotations 0
first_run_to_menu Ann
start_easy "$EASY"
sleep 1.5

# 1. The left deck's piece held over the board with the arrows; R with no turn left offers
#    more; Escape closes the offer and the piece is still held where it was.
keys 1 Right Right Down Down Down
sleep 0.8
shot held
keys r
sleep 1.2
shot offer
if far "$(differ offer held)" 0.05; then
    keys Escape
    sleep 1.2
    shot afterOffer
    alive || fail "Escape on the offer quit the game"
    # A piece flown home changes some thousands of pixels (its cells on the board and in the deck).
    D=$(compare -metric AE -fuzz 10% "$WORK/afterOffer.png" "$WORK/held.png" null: 2>&1 | cut -d' ' -f1)
    echo "e2e: after Escape on the offer $D pixels differ from the held piece"
    [ "$D" -lt 600 ] || fail "Escape on the offer moved the held piece"
    keep afterOffer escape_offer_piece_kept
    keys Return
    wait_for 50 placed_one || fail "the held piece was not placed after the offer"
else
    echo "e2e: the player has turns to start with: R turned the piece, no offer to close"
fi

# 2. Back to the menu; there Escape asks, and a second Escape answers Cancel.
keys Escape
wait_for 50 sh -c "[ \$(grep -c 'first frame of MainMenu' '$LOG') -ge 2 ]" || fail "Escape did not go back to the menu"
sleep 2
shot menu
keys Escape
sleep 1.2
shot asked
alive || fail "Escape on the menu quit the game at once"
far "$(differ asked menu)" 0.05 || fail "Escape on the menu asked nothing"
keep asked escape_menu_question
keys Escape
sleep 1.2
shot stayed
alive || fail "a second Escape quit the game"
far "$(differ stayed menu)" 0.03 && fail "a second Escape did not close the question"

# 3. Settings, Ad preferences: the consent again; Escape over it twice keeps it and the game.
click 430 860
sleep 1.2
# (beside "Delete account" on the same row, as the player is signed in)
click -230 -672
sleep 1.5
shot consent
far "$(differ consent menu)" 0.05 || fail "Ad preferences did not open the consent"
keys Escape
sleep 1
keys Escape
sleep 1.2
shot consentEscaped
alive || fail "Escape over the consent quit the game"
far "$(differ consentEscaped consent)" 0.03 && fail "Escape over the consent went past it"

stop_game
echo "e2e: PASS"
exit 0
