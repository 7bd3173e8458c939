#!/usr/bin/env bash
# Drives the bash completion functions as bash does on Tab: COMP_WORDS and COMP_CWORD set, the
# function called, COMPREPLY read back. skyvane-ephem's completion reads the built tool's own
# --help, so these cases hold against the real option tables.
#
#     check_completions.sh COMPLETIONS-DIR SKYVANE-EPHEM
set -uo pipefail
dir=$1 ephem=$2

source "$dir/skyvane" || exit 1
source "$dir/skyvane-ephem" || exit 1

failures=0
# complete PROGRAM-FUNCTION WORD... : the sorted replies for the last word, one line.
replies() {
    local fn=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMPREPLY=()
    "$fn"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
# is|has|lacks EXPECTED FUNCTION WORD... : the replies are exactly / include / exclude EXPECTED
# (words separated by spaces).
check() {
    local how=$1 expected=$2 got word
    shift 2
    got=$(replies "$@")
    local ok=1
    case $how in
    is) [[ $got == "$expected" ]] || ok=0 ;;
    has) for word in $expected; do [[ " $got " == *" $word "* ]] || ok=0; done ;;
    lacks) for word in $expected; do [[ " $got " != *" $word "* ]] || ok=0; done ;;
    esac
    if ((ok)); then
        echo "ok    [${*:2}] $how: $expected"
    else
        echo "FAIL  [${*:2}] $how: $expected; got: $got"
        failures=$((failures + 1))
    fi
}

e=_skyvane_ephem
s=_skyvane
# Subcommands, then each subcommand's own options.
check has "table positions aspects" $e "$ephem" ""
check lacks "--date --format" $e "$ephem" ""
check is "table" $e "$ephem" ta
check has "--date --time --tz --utc-offset --zone --war --savings --days --format" $e "$ephem" table --
check lacks "--a-jd --jd" $e "$ephem" table --
check has "--jd --clock --pm --lat --lon" $e "$ephem" positions --
check has "--a-jd --b-jd --a-tz --b-lat --sunorb --plnorb --format" $e "$ephem" aspects --
check is "--clock" $e "$ephem" positions --jd 5 --c
# Values of the options before the cursor: skipped when looking for the subcommand, listed
# where the help names the choices, nothing where a free value is due.
check has "--days --format" $e "$ephem" table --date 2020-01-01 --days 3 ""
check is "" $e "$ephem" table --date ""
check is "csv json text" $e "$ephem" table --format ""
check is "json text" $e "$ephem" aspects --a-jd 1 --b-jd 2 --format ""
check is "json" $e "$ephem" table --format = j
check is "csv json text" $e "$ephem" table --format =
# Zone names, one directory level at a time, without the tables and posix/ and right/ copies.
check is "Europe/" $e "$ephem" table --tz Eu
check has "Europe/Berlin Europe/Belgrade" $e "$ephem" table --tz Europe/Be
check is "America/New_York" $e "$ephem" aspects --b-tz America/New_Y
check has "UTC Europe/ America/" $e "$ephem" table --tz ""
check lacks "posix/ right/ zone.tab tzdata.zi posixrules localtime" $e "$ephem" table --tz ""
check is "UTC" $e "$ephem" positions --tz = UT
# No program to ask: no replies, and no error.
check is "" $e /nonexistent/skyvane-ephem ""

# The help as a newer option parser lays it out: capital headings, choices in braces.
fake_dir=$(mktemp -d)
trap 'rm -rf "$fake_dir"' EXIT
fake=$fake_dir/skyvane-ephem
cat >"$fake" <<'HELP'
#!/bin/sh
case $1 in
--help) printf 'Usage: skyvane-ephem [OPTIONS] SUBCOMMAND\n\nOPTIONS:\n  -h,     --help  Print\n\nSUBCOMMANDS:\n  chart  The chart\n' ;;
chart) printf 'OPTIONS:\n  -h,     --help  Print\n  --show TEXT:{wheel,grid}  What\n  --size N  Size\n' ;;
esac
HELP
chmod +x "$fake"
check is "chart" $e "$fake" ""
check is "--help --show --size" $e "$fake" chart --
check is "grid wheel" $e "$fake" chart --show ""
check is "" $e "$fake" chart --size ""

check has "--help --version --graphics" $s skyvane -
check is "--graphics" $s skyvane --gr
check is "auto kitty sixel symbols" $s skyvane --graphics ""
check is "sixel symbols" $s skyvane --graphics = s
check has "--houses --zodiac --ayanamsa" $s skyvane -
check is "whole-sign" $s skyvane --houses w
check is "sidereal" $s skyvane --zodiac s
check is "fagan-bradley" $s skyvane --ayanamsa f

# The functions are bound to the programs' names, as bash-completion loads them.
for pair in "skyvane-ephem _skyvane_ephem" "skyvane _skyvane"; do
    set -- $pair
    if [[ $(complete -p "$1") == *"-F $2 $1" ]]; then
        echo "ok    complete -p $1"
    else
        echo "FAIL  complete -p $1: $(complete -p "$1")"
        failures=$((failures + 1))
    fi
done

echo "$failures failure(s)"
((failures == 0))
