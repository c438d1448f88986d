#!/bin/sh
# Checks that every program prints the build's one version text with --version.
#
#   check-versions.sh VERSION PROGRAM...
set -u
[ $# -ge 2 ] || { echo "usage: check-versions.sh VERSION PROGRAM..." >&2; exit 2; }
version=$1
shift
status=0
for program in "$@"; do
    name=$(basename "$program")
    line=$("$program" --version 2>&1) || { echo "check-versions: $name --version failed: $line" >&2; status=1; continue; }
    if [ "$line" != "$name $version" ]; then
        echo "check-versions: $name prints \"$line\", expected \"$name $version\"" >&2
        status=1
    fi
done
exit $status
