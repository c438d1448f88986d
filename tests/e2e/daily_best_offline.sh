#!/bin/sh
# A daily best made while the service is away reaches the daily board once it is back, in the
# real game under Xvfb against veltrane-server on loopback, without restarting the game: Ann's
# daily goes straight to the board; Bob signs in, the server then stops, Bob finishes his daily
# higher, the game-over panel tells him the score will be sent later, and within a minute of
# the server's return (same port, same data) his entry is on the day's board beside Ann's.
# Screenshots of the steps are kept when VELTRANE_E2E_SHOTS names a folder.
# Usage: daily_best_offline.sh VELTRANE_BINARY SERVER_BINARY SAVE_MAKE_BINARY
set -u
GAME=$1
SERVER=$2
MAKE=$3
SHOTS=${VELTRANE_E2E_SHOTS:-}
PREFS='{"howToSeen":{"i":1}}'

. "$(dirname "$0")/lib.sh"
e2e_begin 170 import
# The dailies are set up one move from their end, so no replay of them exists: the board is open.
start_server "$WORK/srv" --verify-boards none
DAY=$(date -u +%Y-%m-%d)

keep() {
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/daily-offline-$1.png" 2>/dev/null
}

# to_menu NAME DATA SCORE: a first run to the menu, with today's daily one move from its end.
to_menu() {
    mkdir -p "$2"
    printf '%s' "$PREFS" >"$2/preferences.json"
    "$MAKE" "$2/MySavedGameDaily-$DAY.gameData" "$3" 7 || fail "cannot write the saved daily"
    start_game "$2" --cloud "http://$ADDR" --seed 7
    first_run_to_menu "$1"
}

board_has() {
    "$SERVER" --data-dir "$WORK/srv" admin export >"$WORK/tree.json" 2>/dev/null &&
        tr -d ' \n' <"$WORK/tree.json" | sed "s/.*\"$DAY\":{//" | grep -q "$1"
}

to_menu Ann "$WORK/ann" 500
finish_daily Ann
wait_for 150 board_has '"score":500' || fail "Ann's daily did not reach the board: $(head -c 600 "$WORK/tree.json")"
stop_game

to_menu Bob "$WORK/bob" 900
kill "$SERVER_PID"
wait "$SERVER_PID" 2>/dev/null
echo "e2e: server stopped"
finish_daily Bob
wait_log "is kept to be sent later" 100 || fail "Bob's daily best was not kept to be sent"
sleep 1.5
shot bob-offline
keep 1-sent-later
[ -s "$WORK/bob/unsentBests.json" ] || fail "the unsent best is not in the data folder"
sleep 5

# The server comes back on the same port and data; the game is not restarted.
"$SERVER" --listen "$ADDR" --data-dir "$WORK/srv" --verify-boards none >>"$WORK/server.out" 2>&1 &
SERVER_PID=$!
echo "e2e: server back on $ADDR"
wait_log "unsent best of leaderBoardDaily/$DAY (900) reached its board" 600 ||
    fail "Bob's daily best did not reach the board within a minute"
board_has '"score":900' || fail "the board lacks Bob's daily best: $(head -c 600 "$WORK/tree.json")"
board_has '"score":500' || fail "Ann's daily entry is gone"
[ -e "$WORK/bob/unsentBests.json" ] && fail "the sent best is still queued"
keep 2-sent
stop_game
echo "e2e: PASS"
exit 0
