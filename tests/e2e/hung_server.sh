#!/bin/sh
# A server that stops answering mid-game (SIGSTOP), in the real game under Xvfb: the player
# signs in online, starts a game one move from its end, the server is stopped, the last move
# ends the game with a new best. The game-over panel opens with a small spinner in its top
# players box, "See the board" opens the picture at the first press, and one bounded wait
# ends in the message. Pictures are kept when VELTRANE_E2E_SHOTS names a folder.
# Usage: hung_server.sh VELTRANE_BINARY SERVER_BINARY SAVE_MAKE_BINARY
set -u
GAME=$1
SERVER=$2
MAKE=$3
SHOTS=${VELTRANE_E2E_SHOTS:-}
. "$(dirname "$0")/lib.sh"
e2e_begin 120 import compare
E2E_MORE_LOGS="$WORK/server.out"

differ() { compare -metric RMSE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'; }
far() { awk -v d="$1" -v limit="$2" 'BEGIN { exit !(d > limit) }'; }
keep() { [ -z "$SHOTS" ] || { mkdir -p "$SHOTS" && cp "$WORK/$1.png" "$SHOTS/$2.png"; }; }

mkdir -p "$WORK/srv"
"$SERVER" --listen 127.0.0.1:0 --data-dir "$WORK/srv" >"$WORK/server.out" 2>&1 &
SERVER_PID=$!
# A stopped server hears no signal to end: it is let go on before the cleanup ends it.
trap 'kill -CONT "$SERVER_PID" 2>/dev/null; e2e_cleanup' EXIT
wait_for 100 grep -q "^listening on " "$WORK/server.out"
ADDR=$(sed -n 's/^listening on //p' "$WORK/server.out" | head -n 1)
[ -n "$ADDR" ] || fail "the server did not start"

DATA="$WORK/data"
mkdir -p "$DATA"
printf '%s' '{"howToSeen":{"i":1}}' >"$DATA/preferences.json"
"$MAKE" "$DATA/MySavedGameEasyNew.gameData" 500 || fail "cannot write the saved game"
start_game "$DATA" --cloud "http://$ADDR" --seed 7
first_run_to_menu Ann
click 0 80
wait_log "first frame of Game" 100 || fail "Easy did not open the game"
sleep 2

kill -STOP "$SERVER_PID"
echo "e2e: server stopped"
# The middle deck's 5 onto the free cell (3, 3).
tries=0
until grep -q "easyPath is" "$LOG"; do
    tries=$((tries + 1))
    [ $tries -le 4 ] || fail "the last move did not end the game"
    drag_piece 0 -480 -42 -450 -400 -330 -250 -170 -90 -30 40 100 120 122
    wait_log "easyPath is" 40
done
began=$(date +%s)
sleep 2.5
shot waiting
keep waiting game_over_top_players_loading

# "See the board" answers the first press (its place with or without the replay's row).
click -175 -297
sleep 1
shot picture
far "$(differ picture waiting)" 0.05 || fail "See the board did not open the picture while the list loads"
xdotool key --window "$WID" Escape
sleep 1

wait_log "Top players not loaded: no answer in" 150 || fail "no message after one bounded wait"
waited=$(($(date +%s) - began))
echo "e2e: the message came $waited s after the game over"
[ "$waited" -le 14 ] || fail "the message took $waited s"
sleep 0.8
shot message
keep message game_over_top_players_failed
kill -0 "$GAME_PID" 2>/dev/null || fail "the game is gone"
stop_game
echo "e2e: PASS"
exit 0
