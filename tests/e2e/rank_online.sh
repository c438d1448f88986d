#!/bin/sh
# Where a game stands, in the real game under Xvfb against veltrane-server on loopback: today's
# daily board already holds 48,209 entries; three players finish today's daily (day look,
# night look, Arabic), and each game-over panel says where the score stands ("#… of … today ·
# top … %"), the place being the one a count of the stored board gives (see agrees), and the
# list shows the rows around the player's own. Screenshots of the panels are kept when VELTRANE_E2E_SHOTS names
# a folder.
# Usage: rank_online.sh VELTRANE_BINARY SERVER_BINARY SAVE_MAKE_BINARY
set -u
GAME=$1
SERVER=$2
MAKE=$3
SHOTS=${VELTRANE_E2E_SHOTS:-}

. "$(dirname "$0")/lib.sh"
e2e_begin 280 import python3
DAY=$(date -u +%Y-%m-%d)
# Scores of 3k + 1 never tie with a game's (its points are multiples of 9).
python3 - "$DAY" >"$WORK/board.json" <<'PY'
import json, random, sys
random.seed(5)
board = {"p%06d" % i: {"userID": "p%06d" % i, "displayName": "Player %d" % i, "score": 3 * random.randrange(700) + 1}
         for i in range(48209)}
print(json.dumps({"leaderBoardDaily": {sys.argv[1]: board}}))
PY
mkdir -p "$WORK/srv"
"$SERVER" --data-dir "$WORK/srv" admin import "$WORK/board.json" || fail "the board was not imported"
# The dailies are set up one move from their end, so no replay of them exists: the board is open.
start_server "$WORK/srv" --verify-boards none

keep() {
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/rank-$1.png" 2>/dev/null
}

# Whether the line the panel showed ("#P of T") agrees with a count of the stored board: the
# place exactly within the top 10,000; beyond them, and for the total of so large a board, the
# server may answer from its summary of the board made before the last few writes (these
# players' own), so those may be short by as many.
agrees() {
    "$SERVER" --data-dir "$WORK/srv" admin export >"$WORK/tree.json" 2>/dev/null || return 1
    python3 - "$DAY" "$1" "$WORK/tree.json" "$2" <<'PY'
import json, re, sys
board = json.load(open(sys.argv[3]))["leaderBoardDaily"][sys.argv[1]]
key, entry = [(k, e) for k, e in board.items() if e.get("displayName") == sys.argv[2]][0]
place = 1 + sum(1 for k, e in board.items() if e["score"] > entry["score"] or (e["score"] == entry["score"] and k > key))
shown_place, shown_total = (int(x.replace(",", "")) for x in re.match(r"#([0-9,]+) of ([0-9,]+)", sys.argv[4]).groups())
print(f"counted #{place:,} of {len(board):,}")
place_ok = shown_place == place if place <= 10000 else place - 3 <= shown_place <= place
sys.exit(0 if place_ok and len(board) - 3 <= shown_total <= len(board) else 1)
PY
}

# play NAME PREFS START_SCORE LOOK
play() {
    E2E_RTL=0
    case "$2" in *'"Arabic"'*) E2E_RTL=1 ;; esac
    mkdir -p "$WORK/$1"
    printf '%s' "$2" >"$WORK/$1/preferences.json"
    "$MAKE" "$WORK/$1/MySavedGameDaily-$DAY.gameData" "$3" 7 || fail "cannot write the saved daily"
    start_game "$WORK/$1" --cloud "http://$ADDR" --seed 7
    first_run_to_menu "$1"
    finish_daily "$1"
    wait_log "Rank shown: " 100 || fail "$1: the game-over panel showed no rank"
    wait_log "Top players: own row at rank" 100 || fail "$1: the list did not show the rows around the own"
    sleep 1.5
    keep "$4"
    shown=$(sed -n 's/.*Rank shown: \(#[0-9,]* of [0-9,]*\) .*/\1/p' "$LOG" | tail -n 1)
    counted=$(agrees "$1" "$shown") || fail "$1: the panel says $shown, the board: $counted"
    echo "e2e: $1 $shown, $counted"
    stop_game
}

play Ann '{"howToSeen":{"i":1}}' 900 day
play Bob '{"howToSeen":{"i":1},"nightEnabled":{"i":1}}' 1800 night
play Cem '{"howToSeen":{"i":1},"language":{"s":"Arabic"}}' 300 arabic
echo "e2e: PASS"
exit 0
