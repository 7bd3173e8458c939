#!/usr/bin/env bash
# The library's packages as a user gets them, unpacked into ROOT: C and C++ programs built with
# pkg-config and with find_package(Skyvane) print what the packaged skyvane-ephem prints, to the
# bit; the Python module's tests pass against the packaged tool; the examples of
# docs/library.md build and print what it shows.
#
#     check_library.sh ROOT SOURCE-DIR WORK-DIR
set -euo pipefail
root=$1 src=$2 work=$3
here=$src/tests/package
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
mkdir -p "$work"
pc=$(find "$root/usr/lib" -name skyvane.pc -path '*/pkgconfig/*' | head -n 1)
[[ -n $pc ]] || fail "no skyvane.pc in the packages"
export PKG_CONFIG_PATH=${pc%/*}
flags=$(pkg-config --cflags --libs skyvane)
libdir=$(pkg-config --variable=libdir skyvane)
[[ -e $libdir/libskyvane.so.0 ]] || fail "pkg-config's libdir $libdir has no libskyvane.so.0"
export LD_LIBRARY_PATH=$libdir
ephem=$root/usr/bin/skyvane-ephem

# shellcheck disable=SC2086 # the flags are words
cc -std=c11 -Wall -Werror "$here/positions.c" $flags -o "$work/positions-c"
# shellcheck disable=SC2086
c++ -std=c++17 -Wall -Werror "$here/positions.cpp" $flags -o "$work/positions-cpp"
cmake -S "$here/find_package" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$root/usr" \
    -DPOSITIONS_SOURCE="$here/positions.cpp" >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; fail "find_package(Skyvane) did not configure"; }
cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; fail "the find_package(Skyvane) program did not build"; }
readelf -d "$work/positions-c" | grep -q 'NEEDED.*libskyvane\.so\.0' ||
    fail "the C program does not load libskyvane.so.0"

jds=(2305447.123 2378496.5 2415020.31 2440587.5 2451545 2460000.75 2488069.5 2597640.999)
# Places as the tool takes them (west positive) and as the library does (east positive).
places=("40 74 40 -74" "-33.5 -151 -33.5 151" "69 -19 69 19" "0 0 0 0")
for place in "${places[@]}"; do
    read -r tool_lat tool_lon lat lon <<<"$place"
    args=()
    for jd in "${jds[@]}"; do args+=(--jd "$jd"); done
    "$ephem" positions --speeds --lat "$tool_lat" --lon "$tool_lon" "${args[@]}" >"$work/tool.json"
    for program in "$work/positions-c" "$work/positions-cpp" "$work/cmake/positions"; do
        "$program" "$lat" "$lon" "${jds[@]}" >"$work/mine.json"
        python3 "$here/same_records.py" "$work/mine.json" "$work/tool.json" ||
            fail "${program##*/} at $lat $lon differs from skyvane-ephem"
    done
done

module=$(find "$root/usr/lib/python3" -name 'skyvane*.so' 2>/dev/null | head -n 1)
if [[ -n $module ]]; then
    PYTHONPATH=${module%/*} /usr/bin/python3 "$src/tests/lib/test_python.py" "$ephem" ||
        fail "the packaged Python module's tests"
    # shellcheck disable=SC2086
    PYTHONPATH=${module%/*} /usr/bin/python3 "$src/tests/lib/doc_examples.py" \
        "$src/docs/library.md" "$work/examples" /usr/bin/python3 cc c++ $flags ||
        fail "the examples of docs/library.md against the packages"
fi
echo "library check passed"
