#!/bin/sh
# The crash suite: plays with the simulator on one data folder and kills it with SIGKILL at
# random moments, again and again; after every kill the folder must hold the last reported
# move (or a later one), every file must decode, and nothing may be set aside as damaged.
# Usage: kill_sim.sh VELTRANE_SIM CRASH_CHECK [KILLS]
set -u
SIM=$1
CHECK=$2
KILLS=${3:-200}
WORK=$(mktemp -d -t veltrane-crash-XXXXXX)
PID=""
cleanup() {
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
mkdir "$WORK/data"

i=0
moves=0
while [ $i -lt "$KILLS" ]; do
    "$SIM" autoplay --difficulty Easy --games 100000 --strategy random --seed $((i + 1)) \
        --data-dir "$WORK/data" --trace >"$WORK/trace" 2>"$WORK/err" &
    PID=$!
    # A moment from 20 to 400 ms: before the first save, in the middle of a move, at a game over.
    sleep "$(awk -v s="$i" 'BEGIN { srand(s * 7919 + 17); printf "%.3f", 0.02 + rand() * 0.38 }')"
    kill -9 "$PID" 2>/dev/null
    wait "$PID" 2>/dev/null
    PID=""
    if ! "$CHECK" "$WORK/data" "$WORK/trace"; then
        echo "crash suite: after kill $((i + 1)); the simulator said:"; tail -5 "$WORK/err"
        tail -2 "$WORK/trace"
        exit 1
    fi
    moves=$((moves + $(grep -c '"move"' "$WORK/trace")))
    i=$((i + 1))
done
echo "crash suite: $KILLS kills, $moves reported states, 0 losses"
