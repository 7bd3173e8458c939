#!/usr/bin/env bash
# Builds the Debian package from an existing build into a folder of its own, then holds it to
# lintian (no error, no warning) and to what lintian cannot know: the version with its Debian
# revision, the completions and the fonts' acknowledgements; then the library's packages as a
# user gets them (check_library.sh).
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
deb=$out/skyvane_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no skyvane package of $version in $out: ${debs[*]}"
for package in libskyvane0 libskyvane-dev; do
    [[ -f $out/${package}_${version}_$(dpkg --print-architecture).deb ]] ||
        fail "no $package package of $version in $out"
done
echo "packages: ${debs[*]}"

# Every hint but the overridden ones is shown for the log (shown, those would count towards
# the failure too); only errors and warnings fail.
status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 \
    "${debs[@]}" </dev/null || status=$?
[[ $status -eq 0 ]] || fail "lintian reports errors or warnings (status $status)"

for d in "${debs[@]}"; do
    [[ $(dpkg-deb -f "$d" Version) == "$version" ]] ||
        fail "${d##*/}: version $(dpkg-deb -f "$d" Version), expected $version"
done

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
# The library's packages, unpacked as a user's system would hold them.
root=$out/root
for d in "${debs[@]}"; do dpkg-deb -x "$d" "$root"; done
bash "$(dirname "$0")/check_library.sh" "$root" "$(cd "$(dirname "$0")/../.." && pwd)" "$out/library"
echo "package check passed"
