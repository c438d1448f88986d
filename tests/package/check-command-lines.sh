#!/bin/sh
# Every program speaks the same command line: -h and --help print the usage and exit 0,
# --version prints "NAME VERSION", an option takes its value as --opt=value as well as
# --opt value, and an unknown option exits 2. None of them writes a file while doing so: each
# runs in an empty folder that is also its home and its XDG folders.
#
#   check-command-lines.sh VERSION PROGRAM[:OPTION=VALUE]...
# OPTION=VALUE is an option of the program that takes a value, tried before --version.
set -u
[ $# -ge 2 ] || { echo "usage: check-command-lines.sh VERSION PROGRAM[:OPTION=VALUE]..." >&2; exit 2; }
version=$1
shift
work=$(mktemp -d -t veltrane-cli-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "check-command-lines: $name $1" >&2
    status=1
}
# try EXPECTED_STATUS ARGS...: runs the program in an empty folder; leaves its output in $out.
try() {
    expected=$1
    shift
    rm -rf "$work/here"
    mkdir -p "$work/here"
    out=$(cd "$work/here" && HOME="$work/here" XDG_DATA_HOME="$work/here" XDG_STATE_HOME="$work/here" \
        XDG_CONFIG_HOME="$work/here" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 "$program" "$@" 2>"$work/err")
    got=$?
    [ "$got" -eq "$expected" ] || fail "$*: exit status $got, not $expected ($(head -c 300 "$work/err"))"
    left=$(ls -A "$work/here")
    [ -z "$left" ] || fail "$*: wrote $left"
}
for entry in "$@"; do
    program=${entry%%:*}
    valued=""
    [ "$entry" = "$program" ] || valued=${entry#*:}
    name=$(basename "$program")
    for help in --help -h; do
        try 0 $help
        echo "$out" | grep -q 'usage' || fail "$help prints no usage"
    done
    try 0 --version
    [ "$out" = "$name $version" ] || fail "--version prints \"$out\""
    if [ -n "$valued" ]; then
        try 0 "$valued" --version
        [ "$out" = "$name $version" ] || fail "$valued --version prints \"$out\""
    fi
    try 2 --no-such-option
    [ -z "$out" ] || fail "--no-such-option prints on standard output"
done
[ $status -eq 0 ] && echo "check-command-lines: $# programs agree"
exit $status
