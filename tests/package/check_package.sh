#!/usr/bin/env bash
# Builds the Debian package from an existing build into a folder of its own, then holds it to
# lintian (no error, no warning) and to what lintian cannot know: the version with its Debian
# revision, the completions and the fonts' acknowledgements.
#
#     check_package.sh CPACK CPACK-CONFIG OUT-DIR VERSION-REVISION
#
# cpack first brings the build up to date (its preinstall step); run it after the build, as
# ctest is. Exit status 77 (skipped) without lintian.
set -euo pipefail
cpack=$1 config=$2 out=$3 version=$4

if ! command -v lintian >/dev/null; then
    echo "lintian is not installed: skipped"
    exit 77
fi
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" --config "$config" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log" >&2
    fail "cpack could not build the package"
fi
debs=("$out"/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one .deb in $out, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $deb"

# Every hint but the overridden ones is shown for the log (shown, those would count towards
# the failure too); only errors and warnings fail.
status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 \
    "$deb" </dev/null || status=$?
[[ $status -eq 0 ]] || fail "lintian reports errors or warnings (status $status)"

[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] ||
    fail "package version $(dpkg-deb -f "$deb" Version), expected $version"
[[ ${deb##*/} == skyvane_${version}_*.deb ]] || fail "file name ${deb##*/} lacks $version"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in usr/bin/skyvane usr/bin/skyvane-ephem \
    usr/share/bash-completion/completions/skyvane \
    usr/share/bash-completion/completions/skyvane-ephem \
    usr/share/man/man1/skyvane.1.gz usr/share/man/man1/skyvane-ephem.1.gz \
    usr/share/doc/skyvane/copyright usr/share/doc/skyvane/changelog.Debian.gz; do
    grep -qx "./$path" <<<"$contents" || fail "$path is not in the package"
done

# The font licences ask for these lines to travel with the data.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/skyvane/copyright)
for line in "originally created by Dr." "National Bureau of Standards" "James Hurt" \
    "All console fonts are public domain" "License: Expat"; do
    grep -qF "$line" <<<"$copyright" || fail "the copyright file lacks \"$line\""
done
# The description has a line for every subcommand the packaged tool lists in its help.
unpacked=$out/unpacked
dpkg-deb -x "$deb" "$unpacked"
description=$(dpkg-deb -f "$deb" Description)
commands=$("$unpacked/usr/bin/skyvane-ephem" --help |
    sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
[[ -n $commands ]] || fail "skyvane-ephem --help lists no subcommands"
for command in $commands; do
    grep -qE "^  +$command +[a-z]" <<<"$description" ||
        fail "the package description has no line for the subcommand $command"
done

echo "package check passed"
