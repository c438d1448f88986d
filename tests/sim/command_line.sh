#!/bin/sh
# The simulator's command line: help, unknown options, unusable and busy data folders.
# Usage: command_line.sh VELTRANE_SIM
set -u
SIM=$1
WORK=$(mktemp -d -t veltrane-sim-cli-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
failures=0

expect() {  # expect CODE WHAT COMMAND...
    code=$1; what=$2; shift 2
    "$@" >"$WORK/out" 2>"$WORK/err"
    got=$?
    if [ "$got" -ne "$code" ]; then
        echo "FAIL: $what: exit $got, expected $code"; cat "$WORK/err"; failures=$((failures + 1))
    fi
}

expect 0 "--help" "$SIM" --help
grep -q "usage:" "$WORK/out" || { echo "FAIL: --help prints no usage"; failures=$((failures + 1)); }
expect 2 "unknown option" "$SIM" autoplay --games 1 --bogus 1
grep -q "unknown option --bogus" "$WORK/err" || { echo "FAIL: unknown option not named"; failures=$((failures + 1)); }
expect 2 "option of the other command" "$SIM" run x.json --games 3
expect 2 "no command" "$SIM"
echo "not a folder" >"$WORK/file"
expect 2 "data folder that is a file" "$SIM" autoplay --games 1 --data-dir "$WORK/file"
grep -q "is not a folder" "$WORK/err" || { echo "FAIL: the file folder is not explained"; failures=$((failures + 1)); }
expect 2 "huge game count" "$SIM" autoplay --games 99999999999999999999999
expect 2 "negative seed" "$SIM" autoplay --games 1 --seed -1
mkfifo "$WORK/pipe"
expect 2 "script that is a pipe" timeout 10 "$SIM" run "$WORK/pipe"

# A folder another process holds is refused, and left as it was.
mkdir "$WORK/busy"
flock "$WORK/busy/.lock" -c "sleep 2" &
holder=$!
sleep 0.3
expect 2 "busy data folder" "$SIM" autoplay --games 1 --data-dir "$WORK/busy"
grep -q "another copy" "$WORK/err" || { echo "FAIL: the busy folder is not explained"; failures=$((failures + 1)); }
[ "$(ls -A "$WORK/busy")" = ".lock" ] || { echo "FAIL: the busy folder was written to"; ls -A "$WORK/busy"; failures=$((failures + 1)); }
wait "$holder" 2>/dev/null  # the holder lets go after its two seconds

expect 0 "three games" "$SIM" autoplay --games 3 --data-dir "$WORK/busy"
shots=$(find "$WORK/busy" -name 'screenshot*.png' | wc -l)
[ "$shots" -eq 1 ] || { echo "FAIL: $shots screenshots kept after three games, one expected"; failures=$((failures + 1)); }

# Every finished game leaves a replay, which the replay command checks with the rules.
replays=$(find "$WORK/busy" -name 'replay-*.replay' | wc -l)
[ "$replays" -eq 3 ] || { echo "FAIL: $replays replays after three games, three expected"; failures=$((failures + 1)); }
one=$(find "$WORK/busy" -name 'replay-*.replay' | head -n 1)
expect 0 "a recorded replay" "$SIM" replay "$one"
grep -q '"score":' "$WORK/out" || { echo "FAIL: the replay's score is not printed"; failures=$((failures + 1)); }
[ -s "$WORK/err" ] && { echo "FAIL: a good replay says something on stderr"; cat "$WORK/err"; failures=$((failures + 1)); }
head -c 40 "$one" >"$WORK/cut.replay"
expect 1 "a cut replay" "$SIM" replay "$WORK/cut.replay"
[ "$(wc -l <"$WORK/err")" -eq 1 ] && grep -q "not a usable replay: truncated" "$WORK/err" ||
    { echo "FAIL: a cut replay is not one clear line"; cat "$WORK/err"; failures=$((failures + 1)); }
expect 1 "a replay that is a pipe" timeout 10 "$SIM" replay "$WORK/pipe"
expect 2 "replay with an option" "$SIM" replay "$one" --seed 3

# Without the scene: the rules alone, one line per game and the totals, nothing written.
mkdir "$WORK/quiet" && cd "$WORK/quiet"
expect 0 "autoplay without the scene" "$SIM" autoplay --no-scene --difficulty Normal --games 3 --strategy greedy --seed 4
[ "$(wc -l <"$WORK/out")" -eq 4 ] || { echo "FAIL: not one line per game and one for the run"; cat "$WORK/out"; failures=$((failures + 1)); }
tail -n 1 "$WORK/out" | grep -q '"games":3' || { echo "FAIL: no totals line"; failures=$((failures + 1)); }
grep -q '"moves":0,' "$WORK/out" && { echo "FAIL: a game without moves"; failures=$((failures + 1)); }
[ -z "$(ls -A "$WORK/quiet")" ] || { echo "FAIL: autoplay without the scene wrote files"; ls -A; failures=$((failures + 1)); }
cp "$WORK/out" "$WORK/first"
expect 0 "the same seed again" "$SIM" autoplay --no-scene --difficulty Normal --games 3 --strategy greedy --seed 4
[ "$(head -n 3 "$WORK/out")" = "$(head -n 3 "$WORK/first")" ] || { echo "FAIL: the same seed plays other games"; failures=$((failures + 1)); }
# The coach meets the greedy player's games (the deals come from the seed alone) and outscores it.
expect 0 "the greedy player on five games" "$SIM" autoplay --no-scene --difficulty Normal --games 5 --strategy greedy --seed 9
greedy=$(tail -n 1 "$WORK/out" | sed 's/.*"meanScore":\([0-9.]*\).*/\1/')
expect 0 "the coach on the same five games" "$SIM" autoplay --no-scene --difficulty Normal --games 5 --strategy coach --seed 9
coached=$(tail -n 1 "$WORK/out" | sed 's/.*"meanScore":\([0-9.]*\).*/\1/')
awk -v c="$coached" -v g="$greedy" 'BEGIN { exit !(c >= 1.5 * g) }' ||
    { echo "FAIL: the coach scored $coached against the greedy player's $greedy"; failures=$((failures + 1)); }
expect 2 "an unknown strategy" "$SIM" autoplay --no-scene --games 1 --strategy clever
cd "$WORK"
expect 2 "no scene with a data folder" "$SIM" autoplay --no-scene --data-dir "$WORK/quiet"
expect 2 "no scene with a trace" "$SIM" autoplay --no-scene --trace
expect 2 "a script without the scene and a data folder" "$SIM" run x.json --no-scene --data-dir "$WORK/quiet"
grep -q "run --no-scene takes no --data-dir" "$WORK/err" || { echo "FAIL: the data folder is not named"; failures=$((failures + 1)); }
expect 2 "no scene for a replay" "$SIM" replay x.replay --no-scene
[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit "$failures"
