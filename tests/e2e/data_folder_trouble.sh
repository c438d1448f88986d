#!/bin/sh
# A data folder that cannot be used at all shows a window saying so and the game leaves with
# 2; a read-only one shows a notice that nothing will be saved, and the game then starts.
# Usage: data_folder_trouble.sh VELTRANE_BINARY
set -u
GAME=$1

. "$(dirname "$0")/lib.sh"
e2e_begin 150

# A superuser writes through any permission: the read-only case runs the game as nobody
# (where nobody can reach the build at all: a checkout in root's home is closed to it).
AS=""
READ_ONLY_AS=""
if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null 2>&1 || fail "setpriv is missing (util-linux)"
    READ_ONLY_AS="setpriv --reuid=65534 --regid=65534 --clear-groups --"
    chmod 755 "$WORK"
    $READ_ONLY_AS test -x "$GAME" || READ_ONLY_AS="none"
fi

# Starts the game on folder $1, waits for its notice and sets NOTICE and PID.
notice_for() {
    # (Under LeakSanitizer, SDL's video start leaves what the desktop bus library allocated; the
    # game's own code is checked by the unit tests.)
    $AS env SDL_AUDIODRIVER=dummy HOME="$WORK" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$GAME" --data-dir "$1" >"$WORK/game.out" 2>&1 &
    PID=$!
    wait_notice "$PID"
    [ -n "$NOTICE" ] || { cat "$WORK/game.out"; fail "no notice for $1"; }
    sleep 0.3
    [ -n "${VELTRANE_E2E_SHOTS:-}" ] && mkdir -p "$VELTRANE_E2E_SHOTS" &&
        import -window "$NOTICE" "$VELTRANE_E2E_SHOTS/data-folder-$(basename "$1").png" 2>/dev/null
}

touch "$WORK/a-file"
for bad in "$WORK/a-file" "$WORK/a-file/below"; do
    notice_for "$bad"
    xdotool key --window "$NOTICE" Return 2>/dev/null
    i=0
    while kill -0 "$PID" 2>/dev/null && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    kill -0 "$PID" 2>/dev/null && { kill "$PID"; fail "$bad: the game did not leave"; }
    wait "$PID"
    [ $? -eq 2 ] || fail "$bad: the game did not exit with 2"
    grep -q "cannot use the data folder" "$WORK/game.out" || fail "$bad: the game did not say why"
    echo "e2e: $bad: refused"
done

if [ "$READ_ONLY_AS" = none ]; then
    echo "e2e: the read-only case needs a build that nobody may run; not here (as root, under a closed folder)"
    echo "e2e: PASS"
    exit 0
fi
AS=$READ_ONLY_AS
mkdir -p "$WORK/shut"
printf '{"musicVolume":{"f":0.25}}' >"$WORK/shut/preferences.json"
chmod 555 "$WORK/shut"
chmod 444 "$WORK/shut/preferences.json"
ls -lA "$WORK/shut" >"$WORK/before.txt"
notice_for "$WORK/shut"
grep -q "read-only: nothing will be saved" "$WORK/game.out" || fail "no word that nothing will be saved"
xdotool key --window "$NOTICE" Return 2>/dev/null
GAME_PID=$PID
WID=$(timeout 60 xdotool search --sync --onlyvisible --pid "$PID" --name "^Veltrane$" 2>/dev/null | head -n 1)
[ -n "$WID" ] || fail "the game did not start after the notice"
sleep 1
kill -0 "$PID" 2>/dev/null || fail "the game left in a read-only folder"
kill -TERM "$PID"
wait "$PID"
GAME_PID=""
ls -lA "$WORK/shut" >"$WORK/after.txt"
cmp -s "$WORK/before.txt" "$WORK/after.txt" || { diff "$WORK/before.txt" "$WORK/after.txt"; fail "the read-only folder changed"; }
chmod 755 "$WORK/shut"
echo "e2e: PASS"
exit 0
