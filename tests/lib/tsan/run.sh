#!/usr/bin/env bash
# Builds the engine, the interface and the threads test with ThreadSanitizer, apart from the
# main build (whose other sanitizers do not mix with it), and runs the test.
#
#     run.sh CXX SOURCE-DIR OUT-DIR
set -euo pipefail
cxx=$1 src=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
export CXX_FOR_TSAN=$cxx SRC_FOR_TSAN=$src OUT_FOR_TSAN=$out
# Four compilations at a time: the series file alone takes most of the time. Line tables
# (-g1) are all a race report needs for its stacks.
printf '%s\n' "$src"/src/astro/*.cpp "$src"/src/lib/*.cpp "$src"/tests/lib/tsan/threads.cpp |
    xargs -P 4 -I{} bash -c '
        f={}; o="$OUT_FOR_TSAN/$(basename "$(dirname "$f")")_$(basename "$f" .cpp).o"
        "$CXX_FOR_TSAN" -std=c++20 -O1 -g1 -fsanitize=thread -ffp-contract=off \
            -DSKYVANE_VERSION=\"tsan\" -I"$SRC_FOR_TSAN/src" -I"$SRC_FOR_TSAN/include" \
            -c "$f" -o "$o"'
"$cxx" -fsanitize=thread "$out"/*.o -o "$out/threads"
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$out/threads"
