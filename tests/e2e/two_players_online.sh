#!/bin/sh
# Two players against veltrane-server on loopback, in the real game under Xvfb: each signs in
# under a name on a first run, agrees to the consent, finishes a game one move from its end
# with a new best, and sees the top-players list with the own row marked; the second scores
# higher, so both lists show the two in order; the first player's kept account then signs
# straight in and the menu's leaderboard panel shows both; after the operator deletes that
# account, the next start signs up anew and keeps the device's best. Screenshots of each step are kept
# when VELTRANE_E2E_SHOTS names a folder.
# Usage: two_players_online.sh VELTRANE_BINARY SERVER_BINARY SAVE_MAKE_BINARY
set -u
GAME=$1
SERVER=$2
MAKE=$3
SHOTS=${VELTRANE_E2E_SHOTS:-}
# For screenshots of other looks: the players' names and a preference file to start with.
A=${VELTRANE_E2E_NAME_A:-Ann}
B=${VELTRANE_E2E_NAME_B:-Bob}
# The players have seen the instructions: Easy opens the game at once.
PREFS=${VELTRANE_E2E_PREFS:-'{"howToSeen":{"i":1}}'}
case "$PREFS" in *'"Arabic"'*) E2E_RTL=1 ;; esac

. "$(dirname "$0")/lib.sh"
e2e_begin 150 import
# The server picks a free loopback port and says which. The games are set up one move from
# their end, so no replay of them exists: the difficulty boards are left open.
start_server "$WORK/srv" --verify-boards leaderBoardDaily

# The pictures of each step, when asked for.
shot() {
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/$1.png" 2>/dev/null
}
on_step() { shot "$NAME-$1"; }

drag_to_free_cell() { drag_piece 0 -480 -42 -450 -400 -330 -250 -170 -90 -30 40 100 120 122; }

# A first run: the name, the consent, then a game one move from its end (score $3).
first_run() {
    NAME=$1
    DATA=$2
    mkdir -p "$DATA"
    [ -n "$PREFS" ] && printf '%s' "$PREFS" >"$DATA/preferences.json"
    "$MAKE" "$DATA/MySavedGameEasyNew.gameData" "$3" || fail "cannot write the saved game"
    start_game "$DATA" --cloud "http://$ADDR" --seed 7
    first_run_to_menu "$NAME"
    click 0 80
    # The middle deck's 5 onto the free cell (3, 3); with a mouse the piece is held under the pointer.
    tries=0
    until grep -q "Top players of leaderBoardEasyNew" "$LOG"; do
        tries=$((tries + 1))
        [ $tries -le 4 ] || break
        sleep 2
        drag_to_free_cell
        wait_log "Top players of leaderBoardEasyNew" 60
    done
    wait_log "Top players of leaderBoardEasyNew" 150 || fail "$NAME: the game-over list was not shown"
    sleep 1
    shot "$NAME-5-game-over"
}

first_run "$A" "$WORK/ann" 500
grep -q "Top players of leaderBoardEasyNew: 1 rows, own row at rank 1" "$LOG" || fail "Ann's list is not Ann alone"
stop_game

first_run "$B" "$WORK/bob" 900
grep -q "Top players of leaderBoardEasyNew: 2 rows, own row at rank 1" "$LOG" || fail "Bob's list does not put Bob first"
stop_game

# Ann again: the kept account signs straight in, and the menu's leaderboard shows both.
start_game "$WORK/ann" --cloud "http://$ADDR" --seed 7
wait_log "myVersion\|CheckGameVersion" 100 || fail "Ann's second start did not reach the menu"
[ "$(cat "$WORK/ann/veltrane.log"* | grep -c "showing gdpr panel")" -eq 1 ] || fail "the consent was asked again"
tries=0
until grep -q "Top players of leaderBoardEasyNew: 2 rows, own row at rank 2" "$LOG"; do
    tries=$((tries + 1))
    [ $tries -le 3 ] || fail "the menu's leaderboard does not show $B then $A"
    sleep 1.5
    click -340 -560  # the leaderboard, first of the round buttons
    wait_log "Top players of leaderBoardEasyNew: 2 rows, own row at rank 2" 40
done
sleep 0.8
shot "$A-6-leaderboard"
stop_game

# The operator deletes Ann's account: the next start signs up anew under a new name, keeps the
# device's best and sends it to the board under the new account.
ANN_UID=$(sed -n 's/.*"userID":"\([^"]*\)".*/\1/p' "$WORK/ann/localUser.user")
"$SERVER" --data-dir "$WORK/srv" admin accounts delete "$ANN_UID" >/dev/null 2>&1 || fail "cannot delete Ann's account"
start_game "$WORK/ann" --cloud "http://$ADDR" --seed 7
wait_log "no longer accepts the kept account" 100 || fail "the deleted account was not noticed"
wait_log "Starting with menu" 100 || fail "Ann's third start did not go on"
tries=0
until grep -q "the best of Easy (500)" "$LOG"; do
    tries=$((tries + 1))
    [ $tries -le 3 ] || fail "the device's best was not sent under the new account"
    sleep 1
    type_name "${A}2"
    xdotool key Return
    wait_log "the best of Easy (500)" 60
done
grep -q "\"displayName\":\"${A}2\",\"highScore\":{\"Easy\":500" "$WORK/ann/localUser.user" || fail "the device's best was lost"
[ "$(cat "$WORK/ann/veltrane.log"* | grep -c "showing gdpr panel")" -eq 1 ] || fail "the consent was asked again"
sleep 1
stop_game

# The service holds the entries, as written by each player.
"$SERVER" --data-dir "$WORK/srv" admin export >"$WORK/tree.json" 2>/dev/null || fail "cannot export the tree"
grep -q "\"${A}2\"" "$WORK/tree.json" && grep -q "\"$B\"" "$WORK/tree.json" && grep -q '900' "$WORK/tree.json" ||
    fail "the leaderboard entries are missing: $(head -c 600 "$WORK/tree.json")"
echo "e2e: PASS"
exit 0
