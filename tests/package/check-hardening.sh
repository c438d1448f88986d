#!/bin/sh
# Checks that each program given was built as the distribution builds its packages: a stack
# protector and fortified calls linked in, relocations read-only and bound at start, a
# position-independent executable.
#
#   check-hardening.sh PROGRAM...
set -u
status=0
fail() {
    echo "check-hardening: $1: $2" >&2
    status=1
}
for program in "$@"; do
    [ -f "$program" ] || { fail "$program" "no such program"; continue; }
    name=$(basename "$program")
    symbols=$(readelf --dyn-syms --wide "$program") || { fail "$name" "readelf could not read it"; continue; }
    dynamic=$(readelf --dynamic --wide "$program")
    header=$(readelf --file-header --program-headers --wide "$program")
    echo "$symbols" | grep -q '__stack_chk_fail' || fail "$name" "no stack protector (__stack_chk_fail)"
    echo "$symbols" | grep -Eq '__[a-z0-9_]+_chk(@|$| )' || fail "$name" "no fortified calls (__*_chk)"
    echo "$dynamic" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' || fail "$name" "relocations not bound at start (BIND_NOW)"
    echo "$header" | grep -q 'GNU_RELRO' || fail "$name" "no read-only relocations (RELRO)"
    echo "$header" | grep -Eq 'Type: +DYN' && echo "$dynamic" | grep -Eq '\(FLAGS_1\).*PIE' ||
        fail "$name" "not a position-independent executable"
    [ $status -eq 0 ] && echo "check-hardening: $name: ok"
done
exit $status
