#!/bin/sh
# Starts the real game under Xvfb, chooses Easy (past the instructions a new player gets), drags
# the middle deck's piece onto the board, then checks the saved game holds the placed values and
# the window is not blank; then that a second copy on the same folder says so and leaves, and
# that a SIGKILL keeps the move for the next start.
# Usage: play_one_move.sh VELTRANE_BINARY SAVE_CHECK_BINARY
set -u
GAME=$1
CHECK=$2
WIN_W=540
WIN_H=960

for tool in Xvfb xdotool import convert xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "e2e: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

WORK=$(mktemp -d -t veltrane-e2e-XXXXXX)
XVFB_PID=""
GAME_PID=""
WATCHDOG_PID=""
cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$WATCHDOG_PID" ] && kill "$WATCHDOG_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "e2e: FAIL: $*"
    echo "--- game log ---"
    cat "$WORK/data/veltrane.log" 2>/dev/null | tail -40
    exit 1
}

# A free display: Xvfb picks one and reports its number; tried again if it does not answer.
n=""
for attempt in 1 2 3; do
    rm -f "$WORK/display"
    Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    i=0
    while [ $i -lt 50 ]; do
        n=$(cat "$WORK/display" 2>/dev/null)
        if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then break; fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
        i=$((i + 1))
    done
    if [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then break; fi
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    n=""
done
[ -n "$XVFB_PID" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
export DISPLAY=":$n"
echo "e2e: Xvfb on $DISPLAY"

# Everything is over after 60 seconds, whatever happens.
(
    trap 'kill $S 2>/dev/null; exit 0' TERM
    sleep 60 &
    S=$!
    wait $S
    echo "e2e: time is up" >&2
    kill $$
) >/dev/null 2>&1 &
WATCHDOG_PID=$!

mkdir -p "$WORK/data"
SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$WORK/data" --seed 7 --window ${WIN_W}x${WIN_H} >"$WORK/game.out" 2>&1 &
GAME_PID=$!

WID=$(timeout 20 xdotool search --sync --onlyvisible --name Veltrane 2>/dev/null | head -n 1)
[ -n "$WID" ] || fail "the game window did not appear"
echo "e2e: window $WID"

# The interface's 1080 x 1920 surface is fitted to the window and centred; positions below
# are in units from the surface centre (y up), as the screens are laid out.
eval "$(xdotool getwindowgeometry --shell "$WID")"
px() { awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" 'BEGIN { s = (w / 1080 < h / 1920) ? w / 1080 : h / 1920; printf "%d", w / 2 + x * s }'; }
py() { awk -v w="$WIDTH" -v h="$HEIGHT" -v y="$1" 'BEGIN { s = (w / 1080 < h / 1920) ? w / 1080 : h / 1920; printf "%d", h / 2 - y * s }'; }

SAVE="$WORK/data/MySavedGameEasyNew.gameData"

# The main menu: Easy. Wait for the sign-in to open the menu first.
sleep 2
xdotool mousemove --window "$WID" "$(px 0)" "$(py 80)" click 1
# A new player's first game opens the instructions first; their Play button starts it.
sleep 1
xdotool mousemove --window "$WID" "$(px 0)" "$(py -770)" click 1
i=0
while [ ! -s "$SAVE" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$SAVE" ] || fail "the game screen did not save a new game"
sleep 1
"$CHECK" "$SAVE" >"$WORK/before.txt" || fail "the new game's file does not decode"
grep -q "^board: *$" "$WORK/before.txt" || fail "a new game does not start on an empty board"

# Drag the middle deck (at 0, -480) onto the board (centred at 0, 80; cells 84 apart).
# With a mouse the piece is held under the pointer (a finger holds it 100 units above).
xdotool mousemove --window "$WID" "$(px 0)" "$(py -480)"
sleep 0.2
xdotool mousedown 1
for y in -450 -400 -330 -250 -170 -90 -10 60 100 120 122; do
    xdotool mousemove --window "$WID" "$(px -42)" "$(py $y)"
    sleep 0.05
done
sleep 0.3
xdotool mouseup 1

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
xdotool key --window "$NOTICE" Return
i=0
while kill -0 "$SECOND_PID" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
kill -0 "$SECOND_PID" 2>/dev/null && { kill "$SECOND_PID"; fail "the second copy did not leave"; }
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
SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$WORK/data" --seed 8 --window ${WIN_W}x${WIN_H} >"$WORK/game2.out" 2>&1 &
GAME_PID=$!
WID=$(timeout 20 xdotool search --sync --onlyvisible --name Veltrane 2>/dev/null | head -n 1)
[ -n "$WID" ] || fail "the game did not start again after the kill"
sleep 2
KILLED_AT=$(stat -c %Y.%y "$SAVE")
xdotool mousemove --window "$WID" "$(px 0)" "$(py 80)" click 1
# Restoring saves again at once; if it did not, the instructions came first (the kill took
# the unflushed "seen" flag with it), and their Play button starts the game.
sleep 2
if [ "$(stat -c %Y.%y "$SAVE")" = "$KILLED_AT" ]; then
    xdotool mousemove --window "$WID" "$(px 0)" "$(py -770)" click 1
    sleep 2
fi
[ "$(stat -c %Y.%y "$SAVE")" != "$KILLED_AT" ] || fail "the restarted game did not open the saved game"
"$CHECK" "$SAVE" >"$WORK/restored.txt" || fail "the restored game does not decode"
[ "$(sed -n 's/^board: *//p' "$WORK/restored.txt")" = "$BOARD" ] || fail "the restart lost the move"
echo "e2e: killed with SIGKILL, the move was kept and restored"
echo "e2e: PASS"
exit 0
