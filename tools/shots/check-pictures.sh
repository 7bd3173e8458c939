#!/usr/bin/env bash
# Makes every documentation picture afresh in a temporary folder and compares each, byte for
# byte, with the one in docs/: a change that shows on a screen must come with its pictures
# (`cmake --build BUILD --target pictures`).
#
#     bash tools/shots/check-pictures.sh SKYVANE-SHOTS SKYVANE-EPHEM DOCS-DIR
set -euo pipefail
usage="usage: check-pictures.sh SKYVANE-SHOTS SKYVANE-EPHEM DOCS-DIR"
shots=${1:?$usage}
ephem=${2:?$usage}
docs=${3:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT

if ! bash "$here/make-pictures.sh" "$shots" "$ephem" "$fresh/pictures" >"$fresh/made"; then
    echo "making the pictures failed" >&2
    exit 1
fi
status=0
while read -r made; do
    name=$(basename "$made")
    if [ ! -f "$docs/$name" ]; then
        echo "docs/$name is missing" >&2
        status=1
    elif ! cmp -s "$made" "$docs/$name"; then
        echo "docs/$name differs from what the pictures target makes now" >&2
        status=1
    fi
done <"$fresh/made"
[ "$status" -eq 0 ] && echo "every picture in $docs matches"
[ "$status" -eq 0 ] || echo "rebuild them with: cmake --build BUILD --target pictures" >&2
exit "$status"
