#!/usr/bin/env bash
# Writes the documentation's pictures of every screen, each from a fresh run of the real
# program on the headless backend with a fixed clock, and the chart wheels from fixed instants,
# so that every run gives the same files.
#
#     bash tools/shots/make-pictures.sh BUILD/tools/shots/skyvane-shots BUILD/skyvane-ephem docs
#
# (`cmake --build BUILD --target pictures` runs exactly this.)
set -euo pipefail
usage="usage: make-pictures.sh SKYVANE-SHOTS SKYVANE-EPHEM DOCS-DIR"
shots=${1:?$usage}
ephem=${2:?$usage}
docs=${3:?$usage}
mkdir -p "$docs"

# 2000-01-01 12:00:00 in Greenwich time: chart A of the aspect grid when no table came first.
at=946728000
take() { "$shots" --at "$at" --tz UTC0 "$@"; }

# The title, then the closing screen after Ctrl-Q from the menu.
take --title "$docs/title.png" --closing "$docs/closing.png" Ctrl-Q
# The main menu over the backdrop, first item lit.
take --screen "$docs/screen-menu.png"
# The start-date form with its initial answers (3/2/1949 8:06:00 PM, zone 5).
take --screen "$docs/screen-form.png" u
# Those answers taken as they are: the nineteen-day table from that instant.
take --screen "$docs/screen-table.png" u Esc
# The aspect form, then the grid of chart A (the clock above) against chart B (1949).
take --screen "$docs/screen-aspect-form.png" c
take --screen "$docs/screen-aspects.png" c Esc

# The wheel of the table's default start, in New York, with Placidus houses, alone and with
# the panel of positions and aspects; then the bi-wheel of the aspect grid's two charts
# (chart B outside), as W on the grid shows it; and W's text wheel, for terminals without
# pixels.
new_york=(--date 1949-03-02 --time 20:06 --zone 5 --lat 40:43N --lon 74:00W)
"$ephem" chart "${new_york[@]}" --png "$docs/wheel.png"
"$ephem" chart "${new_york[@]}" --panel --size 800 --png "$docs/wheel-panel.png"
"$ephem" chart --date 2000-01-01 --time 12:00 --zone 0 \
    --b-date 1949-03-02 --b-time 20:06 --b-zone 5 --png "$docs/wheel-bi.png"
LANG=C.UTF-8 take --text-wheel "$docs/wheel-text.png" c Esc W

for f in title closing screen-menu screen-form screen-table screen-aspect-form screen-aspects \
    wheel wheel-bi wheel-panel wheel-text; do
    echo "$docs/$f.png"
done
