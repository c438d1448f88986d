# Shared by the end-to-end scripts (sourced, after GAME is set): the work folder and its
# cleanup, Xvfb, a watchdog, starting the game and finding its window, the conversion of
# interface units (from the surface centre, y up) to window pixels, and a new player's first
# steps (the name, the consent, the instructions).
WIN_W=${WIN_W:-540}
WIN_H=${WIN_H:-960}
WORK=""
XVFB_PID=""
GAME_PID=""
SERVER_PID=""
WATCHDOG_PID=""
LOG=""
# Files whose end a failure shows beside the game's log (a server's output).
E2E_MORE_LOGS=""

. "$(dirname "$0")/../../scripts/lib/xvfb.sh"

fail() {
    echo "e2e: FAIL: $*"
    echo "--- game log ---"
    tail -40 "${LOG:-$WORK/data/veltrane.log}" 2>/dev/null
    for f in $E2E_MORE_LOGS; do
        echo "--- $(basename "$f") ---"
        tail -20 "$f" 2>/dev/null
    done
    exit 1
}

e2e_cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$WATCHDOG_PID" ] && kill "$WATCHDOG_PID" 2>/dev/null
    wait 2>/dev/null
    # (a test may have closed a folder of its own to the game)
    [ -n "$WORK" ] && chmod -R u+rwX "$WORK" 2>/dev/null
    [ -n "$WORK" ] && rm -rf "$WORK"
}

# e2e_begin SECONDS [TOOL...]: checks the tools, makes the work folder (removed at the end,
# with everything started here stopped), starts Xvfb (a screen of E2E_SCREEN, 720x1280x24
# unless set), and ends the script after SECONDS whatever happens.
e2e_begin() {
    seconds=$1
    shift
    for tool in Xvfb xdotool xdpyinfo "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "e2e: $tool is missing (scripts/install-deps installs it)"; exit 1; }
    done
    WORK=$(mktemp -d -t veltrane-e2e-XXXXXX)
    trap e2e_cleanup EXIT
    trap 'exit 1' INT TERM
    start_xvfb "$WORK" "${E2E_SCREEN:-720x1280x24}" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    echo "e2e: Xvfb on $DISPLAY"
    (
        trap 'kill $S 2>/dev/null; exit 0' TERM
        sleep "$seconds" &
        S=$!
        wait $S
        echo "e2e: time is up" >&2
        kill $$
    ) >/dev/null 2>&1 &
    WATCHDOG_PID=$!
}

# start_game DATA [OPTION...]: starts the game on the data folder DATA in a WIN_W x WIN_H
# window (its output goes to DATA.out), and sets GAME_PID, LOG, WID and the window's X, Y,
# WIDTH and HEIGHT. Each start reads
# only its own lines: an earlier start's log is set aside.
start_game() {
    DATA=$1
    shift
    mkdir -p "$DATA"
    LOG="$DATA/veltrane.log"
    [ -f "$LOG" ] && mv "$LOG" "$LOG.$(date +%s%N)"
    SDL_AUDIODRIVER=dummy "$GAME" --data-dir "$DATA" --window "${WIN_W}x${WIN_H}" "$@" >>"$DATA.out" 2>&1 &
    GAME_PID=$!
    WID=$(timeout 20 xdotool search --sync --onlyvisible --pid "$GAME_PID" --name Veltrane 2>/dev/null | head -n 1)
    [ -n "$WID" ] || fail "the game window did not appear"
    echo "e2e: window $WID"
    X=0
    Y=0
    eval "$(xdotool getwindowgeometry --shell "$WID")"
}

stop_game() {
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

# wait_for TENTHS COMMAND...: runs COMMAND every tenth of a second until it succeeds, for
# TENTHS tenths at most; fails when it never did.
wait_for() {
    tenths=$1
    shift
    n=0
    until "$@"; do
        [ $n -ge "$tenths" ] && return 1
        sleep 0.1
        n=$((n + 1))
    done
}

# start_server DIR [OPTION...]: starts veltrane-server ($SERVER) with OPTIONs on a free loopback port, its data in
# DIR and its output in $WORK/server.out (shown on a failure), and sets SERVER_PID and ADDR.
start_server() {
    _srv=$1
    shift
    mkdir -p "$_srv"
    "$SERVER" --listen 127.0.0.1:0 --data-dir "$_srv" "$@" >"$WORK/server.out" 2>&1 &
    SERVER_PID=$!
    E2E_MORE_LOGS="$WORK/server.out"
    wait_for 100 grep -qs "^listening on " "$WORK/server.out"
    ADDR=$(sed -n 's/^listening on //p' "$WORK/server.out" | head -n 1)
    [ -n "$ADDR" ] || fail "the server did not start"
    echo "e2e: server on $ADDR"
}

# wait_notice PID: waits (10 s) for the game's notice window, a game that did not start saying
# why; sets NOTICE to it, or to nothing.
wait_notice() {
    NOTICE=""
    _i=0
    while [ -z "$NOTICE" ] && [ $_i -lt 100 ]; do
        NOTICE=$(xdotool search --onlyvisible --pid "$1" --name "^Veltrane$" 2>/dev/null | head -n 1)
        sleep 0.1
        _i=$((_i + 1))
    done
}

# wait_log PATTERN [TENTHS]: waits (10 s unless told) for a line of this start's log.
wait_log() { wait_for "${2:-100}" grep -q "$1" "$LOG"; }

# The 1080 x 1920 surface is fitted to the window (WIDTH x HEIGHT) and centred.
px() { awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" 'BEGIN { s = (w / 1080 < h / 1920) ? w / 1080 : h / 1920; printf "%d", w / 2 + x * s }'; }
py() { awk -v w="$WIDTH" -v h="$HEIGHT" -v y="$1" 'BEGIN { s = (w / 1080 < h / 1920) ? w / 1080 : h / 1920; printf "%d", h / 2 - y * s }'; }
# A right-to-left language (E2E_RTL=1) mirrors the interface, not the board and the decks:
# click takes a control's place as laid out left to right.
ui_x() { if [ "${E2E_RTL:-0}" = 1 ]; then echo $((0 - $1)); else echo "$1"; fi; }
click() { xdotool mousemove --window "$WID" "$(px "$(ui_x "$1")")" "$(py "$2")" click 1; }
shot() { import -window "$WID" "$WORK/$1.png" || fail "no screenshot of the window"; }

# A mouse drag: pressed at (X, Y), moved through the heights Y1 Y2 … in column TO_X, released
# at the last: drag_piece X Y TO_X Y1 Y2 …
drag_piece() {
    xdotool mousemove --window "$WID" "$(px "$1")" "$(py "$2")"
    sleep 0.2
    xdotool mousedown 1
    to_x=$3
    shift 3
    for y in "$@"; do
        xdotool mousemove --window "$WID" "$(px "$to_x")" "$(py "$y")"
        sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
}

# Called at each of a first run's steps ("1-sign-in", "2-name", "3-consent", "4-menu"); a
# script that keeps pictures of them defines its own.
on_step() { :; }

# Empties the sign-in screen's name field and types a name into it, slowly enough for any machine.
type_name() {
    click 0 130
    sleep 0.3
    for k in 1 2 3 4 5 6 7 8 9 10 11 12; do xdotool key BackSpace; done
    xdotool type --delay 150 "$1"
    sleep 0.3
}

# first_run_to_menu NAME: on a new player's first start, types NAME on the sign-in screen,
# agrees to the consent and waits until the menu's play buttons are in. Each step is tried
# again when the game (on a busy machine) was not ready for it.
first_run_to_menu() {
    wait_log "Starting with menu" || fail "the start screen did not go on"
    sleep 1
    on_step 1-sign-in
    tries=0
    until grep -q "showing gdpr panel" "$LOG"; do
        tries=$((tries + 1))
        [ $tries -le 3 ] || fail "$1: the sign-in did not reach the consent step"
        type_name "$1"
        [ $tries -eq 1 ] && on_step 2-name
        xdotool key Return
        wait_log "showing gdpr panel" 50
    done
    sleep 1
    on_step 3-consent
    tries=0
    until grep -q "SaveStatusGDPR" "$LOG"; do
        tries=$((tries + 1))
        [ $tries -le 3 ] || fail "$1: the consent was not recorded"
        click -200 -290  # agree: one press answers and closes
        wait_log "SaveStatusGDPR" 30
    done
    grep -q "\"displayName\":\"$1\"" "$DATA/localUser.user" || fail "$1: the name was not saved"
    wait_log "first frame of MainMenu" || fail "$1: the consent did not lead to the menu"
    sleep 2
    on_step 4-menu
}

# start_easy SAVE: Easy from the menu, past the instructions a new player gets first (their
# Play button starts the game), until the game screen has saved a game in SAVE.
start_easy() {
    click 0 80
    if wait_log "first frame of HowTo" 20; then
        sleep 1
        click 0 -770
    fi
    wait_for 100 test -s "$1" || fail "the game screen did not save a new game"
}

# finish_daily NAME: today's daily from the menu, set up one move from its end (on the Normal
# board, 7 a side, its free cell (3, 3) is the middle one), and that last move, tried again
# until the game is over.
finish_daily() {
    click 0 -430
    wait_log "first frame of Game" 60 || fail "$1: the daily did not start"
    sleep 1.5
    tries=0
    until grep -q "Game Over" "$LOG"; do
        tries=$((tries + 1))
        [ $tries -le 4 ] || fail "$1: the daily did not end"
        drag_piece 0 -480 0 -450 -400 -330 -250 -170 -90 -30 40 80
        wait_log "Game Over" 40
    done
}
