#!/bin/sh
# Something planted at the data folder's lock path (a link, a pipe, a folder) would let the game
# start unlocked, beside another copy on the same folder. The game refuses to start instead: a
# small window says why, and it leaves with 1 without writing anything, not even its log.
# Usage: planted_lock.sh VELTRANE_BINARY
set -u
GAME=$1

. "$(dirname "$0")/lib.sh"
e2e_begin 150 import

for plant in link fifo folder; do
    DATA="$WORK/data-$plant"
    mkdir -p "$DATA"
    case $plant in
        link) ln -s "$WORK/elsewhere" "$DATA/.lock" ;;
        fifo) mkfifo "$DATA/.lock" ;;
        folder) mkdir "$DATA/.lock" ;;
    esac
    ls -lA "$DATA" >"$WORK/before.txt"
    # (Under LeakSanitizer, SDL's video start leaves what the desktop bus library allocated; the
    # game's own code is checked by the unit tests.)
    SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$GAME" --data-dir "$DATA" >"$WORK/$plant.out" 2>&1 &
    PID=$!
    wait_notice "$PID"
    [ -n "$NOTICE" ] || { cat "$WORK/$plant.out"; fail "$plant: no window said why the game did not start"; }
    sleep 0.3
    [ -n "${VELTRANE_E2E_SHOTS:-}" ] && mkdir -p "$VELTRANE_E2E_SHOTS" &&
        import -window "$NOTICE" "$VELTRANE_E2E_SHOTS/planted-lock-$plant.png" 2>/dev/null
    xdotool key --window "$NOTICE" Return 2>/dev/null
    i=0
    while kill -0 "$PID" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    kill -0 "$PID" 2>/dev/null && { kill "$PID"; fail "$plant: the game did not leave"; }
    wait "$PID"
    [ $? -eq 1 ] || fail "$plant: the game did not exit with 1"
    grep -q "cannot be locked" "$WORK/$plant.out" || fail "$plant: the game did not say why"
    ls -lA "$DATA" >"$WORK/after.txt"
    cmp -s "$WORK/before.txt" "$WORK/after.txt" || { diff "$WORK/before.txt" "$WORK/after.txt"; fail "$plant: the data folder changed"; }
    echo "e2e: $plant at the lock: refused"
done
echo "e2e: PASS"
exit 0
