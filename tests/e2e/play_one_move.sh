#!/bin/sh
# Starts the real game under Xvfb, signs in under a name, agrees to the consent, chooses Easy
# (past the instructions a new player gets), drags the middle deck's piece onto the board, then
# checks the saved game holds the placed values and the window is not blank; then that a second
# copy on the same folder says so and leaves, and that a SIGKILL keeps the move for the next start.
# Usage: play_one_move.sh VELTRANE_BINARY SAVE_CHECK_BINARY
set -u
GAME=$1
CHECK=$2
. "$(dirname "$0")/lib.sh"
e2e_begin 60 import convert

SAVE="$WORK/data/MySavedGameEasyNew.gameData"
start_game "$WORK/data" --seed 7
first_run_to_menu Ann
grep -q '"status":true' "$WORK/data/statusGDPR.gdpr" 2>/dev/null || fail "the consent was not recorded"
start_easy "$SAVE"
sleep 1
"$CHECK" "$SAVE" >"$WORK/before.txt" || fail "the new game's file does not decode"
grep -q "^board: *$" "$WORK/before.txt" || fail "a new game does not start on an empty board"

# Drag the middle deck (at 0, -480) onto the board (centred at 0, 80; cells 84 apart).
# With a mouse the piece is held under the pointer (a finger holds it 100 units above).
drag_piece 0 -480 -42 -450 -400 -330 -250 -170 -90 -10 60 100 120 122

# The move is saved once the game is ready for the next one.
i=0
while [ $i -lt 100 ]; do
    "$CHECK" "$SAVE" >"$WORK/after.txt" 2>/dev/null
    BOARD=$(sed -n 's/^board: *//p' "$WORK/after.txt")
    [ -n "$BOARD" ] && break
    sleep 0.1
    i=$((i + 1))
done
cat "$WORK/after.txt"
[ -n "$BOARD" ] || fail "the saved game holds no placed value"
# The deck's values decide nothing here (the decks are dealt after the first save), but a
# piece has one to four cells of 1 to 8 and the two other decks keep theirs.
PLACED=$(echo "$BOARD" | wc -w)
[ "$PLACED" -ge 1 ] && [ "$PLACED" -le 4 ] || fail "board holds $PLACED values after one piece"
for v in $BOARD; do [ "$v" -ge 1 ] && [ "$v" -le 9 ] || fail "board holds the value $v"; done
grep -q "^deck1: *$" "$WORK/after.txt" || fail "the middle deck still holds its piece"
grep -q "^deck0: *[1-9]" "$WORK/after.txt" || fail "the left deck lost its piece"
grep -q "^deck2: *[1-9]" "$WORK/after.txt" || fail "the right deck lost its piece"

# The window as drawn: not blank.
sleep 0.5
import -window "$WID" "$WORK/shot.png" || fail "no screenshot of the window"
COLOURS=$(convert "$WORK/shot.png" -format %k info:)
echo "e2e: screenshot has $COLOURS colours"
[ "$COLOURS" -ge 16 ] || fail "the window looks blank ($COLOURS colours)"

kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped"

# A second copy on the same data folder says so in a window of its own, touches nothing,
# and leaves with 0 once the message is closed.
ls -lA --time-style=+%s.%N "$WORK/data" | grep -v "veltrane.log" >"$WORK/files-before.txt"
# (Under LeakSanitizer, SDL's video start leaves what the desktop bus library allocated; the
# copy's own code is checked by the unit tests.)
SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$GAME" --data-dir "$WORK/data" \
    >"$WORK/second.out" 2>&1 &
SECOND_PID=$!
NOTICE=""
i=0
while [ -z "$NOTICE" ] && [ $i -lt 100 ]; do
    NOTICE=$(xdotool search --onlyvisible --name "^Veltrane$" 2>/dev/null | grep -v "^$WID$" | head -n 1)
    sleep 0.1
    i=$((i + 1))
done
[ -n "$NOTICE" ] || { cat "$WORK/second.out"; xdotool search --name . 2>/dev/null | while read -r w; do echo "window $w: $(xdotool getwindowname "$w")"; done; fail "the second copy showed no message"; }
sleep 0.3
import -window "$NOTICE" "$WORK/notice.png" 2>/dev/null && echo "e2e: the second copy's message: $(convert "$WORK/notice.png" -format %wx%h info:)"
# Nobody answers it: it closes by itself within seconds.
i=0
while kill -0 "$SECOND_PID" 2>/dev/null && [ $i -lt 120 ]; do sleep 0.1; i=$((i + 1)); done
kill -0 "$SECOND_PID" 2>/dev/null && { kill "$SECOND_PID"; fail "the second copy's message waited for a key"; }
wait "$SECOND_PID"
[ $? -eq 0 ] || { tail -30 "$WORK/second.out"; fail "the second copy did not exit with 0"; }
grep -q "already running" "$WORK/second.out" || fail "the second copy did not say why it left"
ls -lA --time-style=+%s.%N "$WORK/data" | grep -v "veltrane.log" >"$WORK/files-after.txt"
cmp -s "$WORK/files-before.txt" "$WORK/files-after.txt" || { diff "$WORK/files-before.txt" "$WORK/files-after.txt"; fail "the second copy changed the data folder"; }
echo "e2e: a second copy said so and left"

# Killed outright, the game keeps the move: the file decodes to the same game, and the next
# start restores it.
kill -9 "$GAME_PID"
wait "$GAME_PID" 2>/dev/null
GAME_PID=""
"$CHECK" "$SAVE" >"$WORK/killed.txt" || fail "the saved game does not decode after a kill"
cmp -s "$WORK/after.txt" "$WORK/killed.txt" || fail "the kill changed the saved game"
start_game "$WORK/data" --seed 8
sleep 2
KILLED_AT=$(stat -c %Y.%y "$SAVE")
# Restoring saves again at once (past the instructions, if the kill took their "seen" mark).
click 0 80
if wait_log "first frame of HowTo" 20; then
    sleep 1
    click 0 -770
fi
save_changed() { [ "$(stat -c %Y.%y "$SAVE")" != "$KILLED_AT" ]; }
wait_for 30 save_changed || fail "the restarted game did not open the saved game"
"$CHECK" "$SAVE" >"$WORK/restored.txt" || fail "the restored game does not decode"
[ "$(sed -n 's/^board: *//p' "$WORK/restored.txt")" = "$BOARD" ] || fail "the restart lost the move"
echo "e2e: killed with SIGKILL, the move was kept and restored"
echo "e2e: PASS"
exit 0
