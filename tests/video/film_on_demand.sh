#!/bin/sh
# The real game under Xvfb maps none of FFmpeg's libraries from its start to the menu; the
# instructions' "Watch the video" opens the film module, and the film's pictures show.
# Usage: film_on_demand.sh VELTRANE_BINARY
set -u
GAME=$1
. "$(dirname "$0")/../e2e/lib.sh"
e2e_begin 90 import convert

ffmpeg_maps() { grep -c -E '/lib(avcodec|avformat)\.so' "/proc/$GAME_PID/maps"; }
ffmpeg_in() { [ "$(ffmpeg_maps)" -gt 0 ]; }
libraries() { awk '$6 ~ /\.so/ { print $6 }' "/proc/$GAME_PID/maps" | sort -u | wc -l; }

start_game "$WORK/data"
first_run_to_menu Filmgoer
[ "$(ffmpeg_maps)" -eq 0 ] || fail "FFmpeg is mapped on the menu"
echo "e2e: $(libraries) shared libraries mapped on the menu"

click 0 80  # Easy: a new player gets the instructions and their film first
wait_log "first frame of HowTo" 50 || fail "Easy did not open the instructions"
sleep 1
[ "$(ffmpeg_maps)" -eq 0 ] || fail "FFmpeg is mapped before the film is asked for"
click 0 -580  # Watch the video
wait_for 50 ffmpeg_in || fail "the film did not open the film module"
grep -q "video could not be opened" "$LOG" && fail "the film did not open: $(grep 'video could not' "$LOG")"
sleep 2
shot howto
# The film's pictures are not the plain panel: many distinct colours in the window.
colours=$(convert "$WORK/howto.png" -format %k info:)
[ "$colours" -gt 1000 ] || fail "the instructions show no film ($colours colours)"
echo "e2e: film on demand passed ($colours colours)"
