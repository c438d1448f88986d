#!/bin/sh
# Start-up, memory and CPU of the real game under a virtual display of its own (Xvfb), side by
# side with a reference peer game (Debian's gnome-2048, when it is installed), measured in the
# same run with the same method:
#   window   time from launch to the first visible window (polled every 10 ms)
#   drawn    time from launch to the first drawn menu frame (from the game's log in its data
#            folder; the peer cannot say)
#   rss      resident memory 5 s after launch
#   libs     shared libraries mapped at that moment (distinct .so files in /proc/PID/maps)
#   idle     CPU over 10 s with nothing moving, on the menu and on the game screen (the peer's
#            one screen is its game), and the wakes of all the program's threads meanwhile
#            (their context switches, voluntary and not)
#   drag     CPU during a scripted drag on the game screen (a press on the middle deck, moves
#            50 ms apart over the board, 5 s of them unless --drag-seconds says, a release
#            back on the deck)
# then the ratios of the game's figures to the peer's. The game plays from a signed-in data
# folder made once at the start (a first run: a name, the consent, the instructions), so it
# opens on the menu; music and sounds are at 0 unless --sound is given.
# CPU times are the threads' scheduler run times (nanoseconds) where the kernel keeps them,
# else the process's 10 ms ticks (too coarse for a short drag).
#
# Usage: compare_with_peer.sh [--game PATH] [--runs N] [--drag-seconds S] [--no-peer] [--sound]
#                             [--install-peer] [--help]
#   --game PATH     the game's binary (default: build/release/app/veltrane)
#   --runs N        runs of each program, interleaved; figures are medians (default 1)
#   --drag-seconds S  length of the drag, whole seconds (default 5)
#   --no-peer       measure only the game
#   --sound         keep the default music and sound volumes
#   --install-peer  install gnome-2048 with apt-get first (nothing else installs it)
# Environment passed through to the game, e.g. VELTRANE_GPU_RENDER=1 to measure OpenGL.
set -u
cd "$(dirname "$0")/../.."

GAME=build/release/app/veltrane
RUNS=1
DRAG_S=5
PEER=1
SOUND=0
INSTALL_PEER=0
PEER_BIN=/usr/games/gnome-2048
while [ $# -gt 0 ]; do
    case "$1" in
        --game) [ $# -ge 2 ] || { echo "compare: --game needs a path" >&2; exit 2; }; GAME=$2; shift 2 ;;
        --runs) [ $# -ge 2 ] || { echo "compare: --runs needs a number" >&2; exit 2; }; RUNS=$2; shift 2 ;;
        --no-peer) PEER=0; shift ;;
        --sound) SOUND=1; shift ;;
        --install-peer) INSTALL_PEER=1; shift ;;
        --drag-seconds) [ $# -ge 2 ] || { echo "compare: --drag-seconds needs a number" >&2; exit 2; }; DRAG_S=$2; shift 2 ;;
        --help|-h) sed -n '2,29p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "compare: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
case "$RUNS" in ''|*[!0-9]*|0) echo "compare: --runs must be a number from 1" >&2; exit 2 ;; esac
case "$DRAG_S" in ''|*[!0-9]*|0) echo "compare: --drag-seconds must be a number from 1" >&2; exit 2 ;; esac
DRAG_MOVES=$((DRAG_S * 20))
[ -x "$GAME" ] || { echo "compare: no game binary at $GAME (build it first)" >&2; exit 1; }
GAME=$(cd "$(dirname "$GAME")" && pwd)/$(basename "$GAME")
for tool in Xvfb xdotool xdpyinfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "compare: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done
if [ "$PEER" = 1 ] && [ ! -x "$PEER_BIN" ] && [ "$INSTALL_PEER" = 1 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    echo "compare: installing gnome-2048"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q gnome-2048 >/dev/null ||
        { echo "compare: could not install gnome-2048" >&2; exit 1; }
fi
if [ "$PEER" = 1 ] && [ ! -x "$PEER_BIN" ]; then
    echo "compare: gnome-2048 is not installed (--install-peer installs it): measuring the game alone" >&2
    PEER=0
fi

# The e2e library: Xvfb on a free display, the game's window, clicks in interface units and a
# new player's first steps.
. tests/e2e/lib.sh
WORK=$(mktemp -d -t veltrane-bench-XXXXXX)
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
start_xvfb "$WORK" || { echo "compare: Xvfb did not start" >&2; exit 1; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "compare: display $DISPLAY, $(nproc) cores, load $(load) at the start"

# The signed-in folder every run of the game starts from: a first run to the menu, then Easy
# once (past the instructions), then a clean stop.
SEED="$WORK/signed-in"
start_game "$SEED" --seed 7
first_run_to_menu Bench
start_easy "$SEED/MySavedGameEasyNew.gameData"
sleep 1
stop_game
if [ "$SOUND" = 0 ]; then
    # Music and sounds at 0: at rest the game then has nothing to play.
    sed -i -e 's/"musicVolume":{"f":[^}]*},\{0,1\}//; s/"soundVolume":{"f":[^}]*},\{0,1\}//' \
        -e 's/^{/{"musicVolume":{"f":0.0},"soundVolume":{"f":0.0},/; s/,}/}/' "$SEED/preferences.json"
    grep -q '"musicVolume":{"f":0.0}' "$SEED/preferences.json" || echo "compare: the volumes could not be set to 0" >&2
fi
rm -f "$SEED"/veltrane.log*

now_ms() { date +%s%3N; }
# CPU used so far by pid's threads, in nanoseconds.
if [ -r /proc/self/schedstat ]; then
    cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%.0f", n }'; }
else
    cpu_ns() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat" 2>/dev/null || echo 0; }
fi
wakes() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n + 0 }'; }
# "cpu wakes": CPU share of one core (percent) used by pid over `seconds` of wall time while
# `action` runs, and the context switches of its threads meanwhile.
cpu_over() {
    pid=$1 seconds=$2 action=$3
    t0=$(cpu_ns "$pid") c0=$(wakes "$pid") w0=$(now_ms)
    if [ "$action" = sleep ]; then sleep "$seconds"; else $action; fi
    t1=$(cpu_ns "$pid") c1=$(wakes "$pid") w1=$(now_ms)
    awk -v t0="$t0" -v t1="$t1" -v w="$((w1 - w0))" -v c="$((c1 - c0))" \
        'BEGIN { printf "%.2f %d", 100 * (t1 - t0) / 1e6 / w, c }'
}

# The drag, in window fractions for the peer and in interface units for the game.
at() { awk -v w="$WIDTH" -v f="$1" 'BEGIN { printf "%d", w * f }'; }
atY() { awk -v h="$HEIGHT" -v f="$1" 'BEGIN { printf "%d", h * f }'; }
drag_peer() {
    xdotool mousemove --window "$WID" "$(at 0.5)" "$(atY 0.75)" mousedown 1
    k=0
    while [ $k -lt "$DRAG_MOVES" ]; do
        x=$(awk -v k="$k" -v w="$WIDTH" 'BEGIN { p = (k % 20) / 20; if (int(k / 20) % 2) p = 1 - p; printf "%d", w * (0.2 + 0.6 * p) }')
        y=$(awk -v k="$k" -v h="$HEIGHT" 'BEGIN { printf "%d", h * (0.62 - 0.25 * ((k % 10) / 10)) }')
        xdotool mousemove --window "$WID" "$x" "$y"
        sleep 0.05
        k=$((k + 1))
    done
    xdotool mouseup 1
}
drag_game() {
    xdotool mousemove --window "$WID" "$(px 0)" "$(py -480)" mousedown 1
    k=0
    while [ $k -lt "$DRAG_MOVES" ]; do
        # Back and forth across the board (centred at 0, 80, 672 units wide).
        x=$(awk -v k="$k" 'BEGIN { p = (k % 20) / 20; if (int(k / 20) % 2) p = 1 - p; printf "%d", -300 + 600 * p }')
        y=$(awk -v k="$k" 'BEGIN { printf "%d", -200 + 50 * (k % 10) }')
        xdotool mousemove --window "$WID" "$(px "$x")" "$(py "$y")"
        sleep 0.05
        k=$((k + 1))
    done
    xdotool mousemove --window "$WID" "$(px 0)" "$(py -480)" mouseup 1
}

# measure NAME WINDOW_NAME COMMAND...: prints
# "window drawn rss idleMenu wakesMenu idleGame wakesGame drag libs"
measure() {
    name=$1 title=$2
    shift 2
    rm -rf "$WORK/data"
    if [ "$name" = veltrane ]; then cp -a "$SEED" "$WORK/data"; else mkdir -p "$WORK/data"; fi
    LOG="$WORK/data/veltrane.log"
    t0=$(now_ms)
    "$@" >"$WORK/$name.out" 2>&1 &
    APP_PID=$!
    WID=""
    while [ $(($(now_ms) - t0)) -lt 20000 ]; do
        WID=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1)
        [ -n "$WID" ] && break
        sleep 0.01
    done
    window=$(($(now_ms) - t0))
    [ -n "$WID" ] || { echo "compare: $name showed no window" >&2; kill "$APP_PID"; APP_PID=""; echo "- - - - - - - - -"; return; }
    X=0 Y=0
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    # The window's own process (the peer runs under a session bus launcher).
    PID=$(xdotool getwindowpid "$WID" 2>/dev/null)
    [ -n "$PID" ] || PID=$APP_PID
    rest=$((5000 - ($(now_ms) - t0)))
    [ $rest -gt 0 ] && sleep "$(awk -v r=$rest 'BEGIN { printf "%.3f", r / 1000 }')"
    rss=$(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$PID/status")
    libs=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$PID/maps" | sort -u | wc -l)
    drawn=-
    if [ "$name" = veltrane ]; then
        shown=$(sed -n 's/.*first frame of MainMenu shown .*unix ms \([0-9]*\).*/\1/p' "$LOG" | head -n 1)
        [ -n "$shown" ] && drawn=$((shown - t0))
        [ -n "$shown" ] || echo "compare: the game did not open on the menu" >&2
    fi
    idleMenu=$(cpu_over "$PID" 10 sleep)
    if [ "$name" = veltrane ]; then
        click 0 80  # Easy
        wait_log "first frame of Game shown" 50 || echo "compare: the game screen did not open" >&2
        sleep 3  # the decks slide in; the sound output goes quiet
        idleGame=$(cpu_over "$PID" 10 sleep)
        drag=$(cpu_over "$PID" "$DRAG_S" drag_game)
    else
        idleGame=$idleMenu
        drag=$(cpu_over "$PID" "$DRAG_S" drag_peer)
    fi
    # The window's process may outlive its launcher: end both, and wait for the window to go.
    kill "$PID" "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
    k=0
    while [ $k -lt 100 ] && xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        sleep 0.05
        k=$((k + 1))
    done
    echo "$window $drawn $rss $idleMenu $idleGame ${drag% *} $libs"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v c="$2" '{ print $c }' "$1" | grep -v '^-$' | median; }

: >"$WORK/game.txt"
: >"$WORK/peer.txt"
r=0
while [ $r -lt "$RUNS" ]; do
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} measure veltrane Veltrane "$GAME" --data-dir "$WORK/data" \
        --window "${WIN_W}x${WIN_H}" >>"$WORK/game.txt"
    if [ "$PEER" = 1 ]; then
        HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/data" XDG_DATA_HOME="$WORK/data" GSETTINGS_BACKEND=memory \
            measure peer 2048 dbus-run-session -- "$PEER_BIN" >>"$WORK/peer.txt"
    fi
    r=$((r + 1))
done

printf '%-36s %14s %14s %8s\n' "figure" "Veltrane" "gnome-2048" "ratio"
row() {
    label=$1 col=$2 unit=$3
    g=$(column_of "$WORK/game.txt" "$col")
    p=-
    [ "$PEER" = 1 ] && p=$(column_of "$WORK/peer.txt" "$col")
    ratio=$(awk -v g="$g" -v p="$p" 'BEGIN { if (g == "-" || p == "-" || p + 0 == 0) print "-"; else printf "%.2fx", g / p }')
    [ "$g" = - ] || g="$g$unit"
    [ "$p" = - ] || p="$p$unit"
    printf '%-36s %14s %14s %8s\n' "$label" "$g" "$p" "$ratio"
}
row "first visible window" 1 " ms"
row "first drawn menu frame" 2 " ms"
row "resident memory after 5 s" 3 " MB"
row "shared libraries mapped after 5 s" 9 ""
row "CPU idle on the menu (10 s)" 4 " %"
row "thread wakes idle on the menu" 5 ""
row "CPU idle on the game screen (10 s)" 6 " %"
row "thread wakes idle on the game screen" 7 ""
row "CPU during a ${DRAG_S} s drag" 8 " %"
echo "compare: $RUNS run(s) each, load $(load) at the end"
