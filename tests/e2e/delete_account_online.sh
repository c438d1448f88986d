#!/bin/sh
# A player deletes their online account from the settings, in the real game under Xvfb against
# veltrane-server on loopback: the settings offer the action, a confirmation says what goes,
# and once confirmed the player's data and entries on every board (the daily ones too) are gone
# from the service, the kept account is forgotten and another player's entries stay.
# Screenshots of each step are kept when VELTRANE_E2E_SHOTS names a folder.
# Usage: delete_account_online.sh VELTRANE_BINARY SERVER_BINARY
set -u
GAME=$1
SERVER=$2
SHOTS=${VELTRANE_E2E_SHOTS:-}
PREFS='{"howToSeen":{"i":1}}'

. "$(dirname "$0")/lib.sh"
e2e_begin 120 import
start_server "$WORK/srv"

keep() {
    [ -n "$SHOTS" ] || return 0
    mkdir -p "$SHOTS"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/delete-account-$1.png" 2>/dev/null
}

mkdir -p "$WORK/ann"
printf '%s' "$PREFS" >"$WORK/ann/preferences.json"
start_game "$WORK/ann" --cloud "http://$ADDR" --seed 7
first_run_to_menu Ann
ANN=$(sed -n 's/.*"userID":"\([^"]*\)".*/\1/p' "$WORK/ann/localUser.user")
[ -n "$ANN" ] || fail "no account id in the local record"
[ -f "$WORK/ann/cloudAccount.json" ] || fail "the account was not kept"

# Ann's entries on an ordinary board and on a daily one, beside another player's.
entry() { printf '{"userID":"%s","score":%s,"displayName":"%s"}' "$1" "$2" "$3"; }
printf '{"users":{"%s":{"displayName":"Ann"}},"leaderBoardEasyNew":{"%s":%s,"someoneElse":%s},"leaderBoardDaily":{"2026-12-24":{"%s":%s,"someoneElse":%s}}}' \
    "$ANN" "$ANN" "$(entry "$ANN" 500 Ann)" "$(entry someoneElse 400 Zoe)" \
    "$ANN" "$(entry "$ANN" 300 Ann)" "$(entry someoneElse 200 Zoe)" >"$WORK/tree.json"
"$SERVER" --data-dir "$WORK/srv" admin import "$WORK/tree.json" >/dev/null 2>&1 || fail "cannot plant the entries"

# The settings, then their action and its confirmation.
tries=0
until grep -q "DeleteAccountPanel shown" "$LOG"; do
    tries=$((tries + 1))
    [ $tries -le 3 ] || fail "the settings did not offer the deletion"
    click 430 860
    sleep 1.2
    [ $tries -eq 1 ] && keep 1-settings
    click 230 -672
    wait_log "DeleteAccountPanel shown" 30
done
sleep 1
keep 2-confirm
tries=0
until grep -q "DeleteOnlineAccount: the online account is deleted" "$LOG"; do
    tries=$((tries + 1))
    [ $tries -le 3 ] || fail "the confirmation did not delete the account"
    click 0 -150
    wait_log "DeleteOnlineAccount: the online account is deleted" 50
done
sleep 1
keep 3-deleted
[ -f "$WORK/ann/cloudAccount.json" ] && fail "the deleted account is still kept"
grep -q "\"userID\":null" "$WORK/ann/localUser.user" || fail "the local record still names the account"
stop_game

"$SERVER" --data-dir "$WORK/srv" admin export >"$WORK/left.json" 2>/dev/null || fail "cannot export the tree"
grep -q "$ANN" "$WORK/left.json" && fail "the service still holds the player: $(head -c 600 "$WORK/left.json")"
grep -q '"Zoe"' "$WORK/left.json" || fail "another player's entries went too"
"$SERVER" --data-dir "$WORK/srv" admin accounts list 2>/dev/null | grep -q "$ANN" && fail "the account is still listed"
echo "e2e: PASS"
exit 0
