#!/bin/sh
# Start-up, memory and CPU of the real game under Xvfb, side by side with a reference peer game
# (Debian's gnome-2048, installed here when missing), measured in the same run with the same
# method:
#   window   time from launch to the first visible window (polled every 10 ms)
#   drawn    time from launch to the first drawn menu frame (the game logs it; the peer cannot)
#   rss      resident memory 5 s after launch
#   libs     shared libraries mapped at that moment (distinct .so files in /proc/PID/maps)
#   idle     CPU over 10 s with nothing moving, on the menu and on the game screen (the peer's
#            one screen is its game)
#   drag     CPU during a scripted 5-second drag (a press, 100 moves 50 ms apart, a release)
#   version  `--version` from launch to exit (median of 21; the game only)
# then the ratios of the game's figures to the peer's.
#
# Usage: compare_with_peer.sh [--game PATH] [--runs N] [--no-peer] [--help]
#   --game PATH   the game's binary (default: build/release/app/veltrane)
#   --runs N      runs of each program, figures are medians (default 1)
#   --no-peer     measure only the game
# Environment passed through to the game, e.g. VELTRANE_GPU_RENDER=1 to measure OpenGL.
set -u

GAME=build/release/app/veltrane
RUNS=1
PEER=1
PEER_BIN=/usr/games/gnome-2048
while [ $# -gt 0 ]; do
    case "$1" in
        --game) [ $# -ge 2 ] || { echo "compare: --game needs a path" >&2; exit 2; }; GAME=$2; shift 2 ;;
        --runs) [ $# -ge 2 ] || { echo "compare: --runs needs a number" >&2; exit 2; }; RUNS=$2; shift 2 ;;
        --no-peer) PEER=0; shift ;;
        --help|-h) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "compare: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
done
case "$RUNS" in ''|*[!0-9]*) echo "compare: --runs must be a number" >&2; exit 2 ;; esac
[ -x "$GAME" ] || { echo "compare: no game binary at $GAME (build it first)" >&2; exit 1; }

need_install=""
for tool in Xvfb xdotool xdpyinfo; do command -v "$tool" >/dev/null 2>&1 || need_install=1; done
if [ "$PEER" = 1 ] && [ ! -x "$PEER_BIN" ]; then need_install=1; fi
if [ -n "$need_install" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    pkgs="xvfb xdotool x11-utils"
    [ "$PEER" = 1 ] && pkgs="$pkgs gnome-2048"
    echo "compare: installing $pkgs"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $pkgs >/dev/null || { echo "compare: could not install $pkgs" >&2; exit 1; }
fi

WORK=$(mktemp -d -t veltrane-bench-XXXXXX)
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
i=0
while [ $i -lt 100 ]; do
    n=$(cat "$WORK/display" 2>/dev/null)
    [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    sleep 0.05
    i=$((i + 1))
done
[ -n "${n:-}" ] || { echo "compare: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$n"

now_ms() { date +%s%3N; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
HZ=$(getconf CLK_TCK)
# CPU share of one core (percent) used by pid over `seconds` of wall time, while `action` runs.
cpu_over() {
    pid=$1 seconds=$2 action=$3
    t0=$(ticks "$pid") w0=$(now_ms)
    if [ "$action" = sleep ]; then sleep "$seconds"; else $action; fi
    t1=$(ticks "$pid") w1=$(now_ms)
    awk -v t="$((t1 - t0))" -v hz="$HZ" -v w="$((w1 - w0))" 'BEGIN { printf "%.1f", 100 * t / hz / (w / 1000) }'
}

WID=""
# Positions in the window: fractions of its width and height.
at() { awk -v w="$WIDTH" -v f="$1" 'BEGIN { printf "%d", w * f }'; }
atY() { awk -v h="$HEIGHT" -v f="$1" 'BEGIN { printf "%d", h * f }'; }
drag5s() {
    xdotool mousemove --window "$WID" "$(at 0.5)" "$(atY 0.75)" mousedown 1
    k=0
    while [ $k -lt 100 ]; do
        # Back and forth across the board.
        x=$(awk -v k="$k" -v w="$WIDTH" 'BEGIN { p = (k % 20) / 20; if (int(k / 20) % 2) p = 1 - p; printf "%d", w * (0.2 + 0.6 * p) }')
        y=$(awk -v k="$k" -v h="$HEIGHT" 'BEGIN { printf "%d", h * (0.62 - 0.25 * ((k % 10) / 10)) }')
        xdotool mousemove --window "$WID" "$x" "$y"
        sleep 0.05
        k=$((k + 1))
    done
    xdotool mouseup 1
}

# measure NAME WINDOW_NAME COMMAND...: prints "window drawn rss idleMenu idleGame drag libs"
measure() {
    name=$1 title=$2
    shift 2
    rm -rf "$WORK/data" && mkdir -p "$WORK/data"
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
    [ -n "$WID" ] || { echo "compare: $name showed no window" >&2; kill "$APP_PID"; APP_PID=""; echo "- - - - - - -"; return; }
    eval "$(xdotool getwindowgeometry --shell "$WID")"
    # The window's own process (the peer runs under a session bus launcher).
    PID=$(xdotool getwindowpid "$WID" 2>/dev/null)
    [ -n "$PID" ] || PID=$APP_PID
    rest=$((5000 - ($(now_ms) - t0)))
    [ $rest -gt 0 ] && sleep "$(awk -v r=$rest 'BEGIN { printf "%.3f", r / 1000 }')"
    rss=$(awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$PID/status")
    libs=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$PID/maps" | sort -u | wc -l)
    drawn=-
    shown=$(sed -n 's/.*first frame of MainMenu shown .*unix ms \([0-9]*\).*/\1/p' "$WORK/$name.out" | head -n 1)
    [ -n "$shown" ] && drawn=$((shown - t0))
    idleMenu=$(cpu_over "$PID" 10 sleep)
    if [ "$name" = veltrane ]; then
        # Easy, on the menu: the surface is fitted to the window, so fractions hold at any size.
        xdotool mousemove --window "$WID" "$(at 0.5)" "$(atY 0.4583)" click 1
        sleep 1.5
        # A new player first gets the instructions: their Play button opens the game.
        if ! grep -q "first frame of Game shown" "$WORK/$name.out"; then
            xdotool mousemove --window "$WID" "$(at 0.5)" "$(atY 0.901)" click 1
            sleep 1.5
        fi
        grep -q "first frame of Game shown" "$WORK/$name.out" || echo "compare: the game screen did not open" >&2
        idleGame=$(cpu_over "$PID" 10 sleep)
    else
        idleGame=$idleMenu
    fi
    drag=$(cpu_over "$PID" 5 drag5s)
    # The window's process may outlive its launcher: end both, and wait for the window to go.
    kill "$PID" "$APP_PID" 2>/dev/null
    wait "$APP_PID" 2>/dev/null
    APP_PID=""
    k=0
    while [ $k -lt 100 ] && xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
        sleep 0.05
        k=$((k + 1))
    done
    echo "$window $drawn $rss $idleMenu $idleGame $drag $libs"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column_of() { awk -v c="$2" '{ print $c }' "$1" | grep -v '^-$' | median; }

k=0
while [ $k -lt 21 ]; do
    v0=$(now_ms)
    "$GAME" --version >/dev/null 2>&1
    echo $(($(now_ms) - v0)) >>"$WORK/version.txt"
    k=$((k + 1))
done

r=0
while [ $r -lt "$RUNS" ]; do
    SDL_AUDIODRIVER=dummy measure veltrane Veltrane "$GAME" --data-dir "$WORK/data" --window 540x960 >>"$WORK/game.txt"
    if [ "$PEER" = 1 ]; then
        HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/data" XDG_DATA_HOME="$WORK/data" GSETTINGS_BACKEND=memory \
            measure peer 2048 dbus-run-session -- "$PEER_BIN" >>"$WORK/peer.txt"
    fi
    r=$((r + 1))
done

printf '%-34s %14s %14s %8s\n' "figure" "Veltrane" "gnome-2048" "ratio"
row() {
    label=$1 col=$2 unit=$3
    g=$(column_of "$WORK/game.txt" "$col")
    p=-
    [ "$PEER" = 1 ] && p=$(column_of "$WORK/peer.txt" "$col")
    ratio=$(awk -v g="$g" -v p="$p" 'BEGIN { if (g == "-" || p == "-" || p + 0 == 0) print "-"; else printf "%.2fx", g / p }')
    [ "$g" = - ] || g="$g$unit"
    [ "$p" = - ] || p="$p$unit"
    printf '%-34s %14s %14s %8s\n' "$label" "$g" "$p" "$ratio"
}
row "first visible window" 1 " ms"
row "first drawn menu frame" 2 " ms"
row "resident memory after 5 s" 3 " MB"
row "shared libraries mapped after 5 s" 7 ""
row "CPU idle on the menu (10 s)" 4 " %"
row "CPU idle on the game screen (10 s)" 5 " %"
row "CPU during a 5 s drag" 6 " %"
printf '%-34s %14s %14s %8s\n' "--version, launch to exit" "$(median <"$WORK/version.txt") ms" - -
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
