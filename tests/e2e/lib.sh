# Shared by the end-to-end scripts (sourced): a free Xvfb display, and the conversion of
# interface units (from the surface centre, y up) to window pixels. Needs WORK, XVFB_PID and
# fail() from the script.

# Starts Xvfb on a free display (it picks one and reports its number; tried again if it does
# not answer) and exports DISPLAY.
start_xvfb() {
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
}

# The 1080 x 1920 surface is fitted to the window (WIDTH x HEIGHT) and centred.
px() { awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" 'BEGIN { s = (w / 1080 < h / 1920) ? w / 1080 : h / 1920; printf "%d", w / 2 + x * s }'; }
py() { awk -v w="$WIDTH" -v h="$HEIGHT" -v y="$1" 'BEGIN { s = (w / 1080 < h / 1920) ? w / 1080 : h / 1920; printf "%d", h / 2 - y * s }'; }
