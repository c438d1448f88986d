# Sourced by scripts and tests that show the game on a virtual display.
#   start_xvfb WORK_DIR [SCREEN [ARG...]]   starts Xvfb on a free display (it picks the number
#                                  itself), with the further Xvfb arguments given, sets XVFB_PID
#                                  and exports DISPLAY; returns 1 if it never answers.
start_xvfb() {
    _dir=$1
    _screen=${2:-720x1280x24}
    [ $# -ge 2 ] && shift 2 || shift $#
    for _attempt in 1 2 3; do
        rm -f "$_dir/display"
        Xvfb -displayfd 3 -screen 0 "$_screen" -nolisten tcp "$@" 3>"$_dir/display" >"$_dir/xvfb.log" 2>&1 &
        XVFB_PID=$!
        _i=0
        while [ $_i -lt 50 ] && kill -0 "$XVFB_PID" 2>/dev/null; do
            _n=$(cat "$_dir/display" 2>/dev/null)
            if [ -n "$_n" ] && xdpyinfo -display ":$_n" >/dev/null 2>&1; then
                export DISPLAY=":$_n"
                return 0
            fi
            sleep 0.1
            _i=$((_i + 1))
        done
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    done
    XVFB_PID=""
    return 1
}
