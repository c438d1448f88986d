#!/bin/sh
# The server binary links the rules model and the file formats, not the simulator, the game's
# runtime, the game screen, libcurl or SDL: neither as a shared library it needs nor as code of
# theirs linked in.
# Usage: linked_libraries.sh VELTRANE_SERVER
set -u
BIN=$1
failures=0
needed=$(readelf -d "$BIN" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "FAIL: no NEEDED entries read from $BIN"; exit 1; }
for lib in libcurl libSDL2; do
    echo "$needed" | grep -q "^$lib" && { echo "FAIL: the server needs $lib"; failures=$((failures + 1)); }
done
symbols=$(nm -C --defined-only "$BIN" | awk '{ $1 = ""; $2 = ""; print }')
echo "$symbols" | grep -q "veltrane::rules::GameState::Apply" || { echo "FAIL: the rules model is not linked"; failures=$((failures + 1)); }
for code in "veltrane::sim::" " rt::" "veltrane::GameController::" "curl_easy_"; do
    if echo "$symbols" | grep -q -- "$code"; then
        echo "FAIL: the server holds code of $code"; echo "$symbols" | grep -- "$code" | head -3
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "server links: the rules model and the formats only"
exit "$failures"
