#!/bin/sh
# Each manual page lists exactly the long options its program's --help does, and groff formats
# it without a warning.
#
#   check-man-pages.sh PROGRAM PAGE [PROGRAM PAGE]...
set -u
[ $# -ge 2 ] && [ $(($# % 2)) -eq 0 ] || { echo "usage: check-man-pages.sh PROGRAM PAGE..." >&2; exit 2; }
work=$(mktemp -d -t veltrane-man-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
options() { grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }
while [ $# -gt 0 ]; do
    program=$1 page=$2
    shift 2
    name=$(basename "$page")
    "$program" --help | options >"$work/help" || { echo "check-man-pages: $program --help failed" >&2; status=1; continue; }
    # The page's source writes a dash as \- and switches fonts with \fB, \fI, \fR and \fP.
    zcat -f "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g' | options >"$work/page"
    missing=$(comm -23 "$work/help" "$work/page" | tr '\n' ' ')
    extra=$(comm -13 "$work/help" "$work/page" | tr '\n' ' ')
    [ -z "$missing" ] || { echo "check-man-pages: $name lacks $missing" >&2; status=1; }
    [ -z "$extra" ] || { echo "check-man-pages: $name describes $extra which $(basename "$program") does not take" >&2; status=1; }
    zcat -f "$page" | groff -man -ww -z 2>"$work/groff"
    [ ! -s "$work/groff" ] || { echo "check-man-pages: $name: $(cat "$work/groff")" >&2; status=1; }
done
[ $status -eq 0 ] && echo "check-man-pages: the pages agree with the programs"
exit $status
