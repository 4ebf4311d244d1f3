#!/usr/bin/env bash
# The page's zip as its users get it, one check per call:
#   web_test.sh contents ZIP WORK VERSION   the static files, the licence and the
#                                           changes in one top folder
#   web_test.sh runs ZIP WORK SOURCE        unpacked, the page opens from disk and
#                                           from a server and runs its passes
set -euo pipefail
check=$1
zip=$2
work=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip")
folder=$work/$(basename "$zip" .zip)
[ -d "$folder" ] || fail "$zip holds no folder $(basename "$zip" .zip)"

case $check in
contents)
    version=$4
    expected="CHANGELOG.md
LICENSE
dialog-font.css
icon-32.png
index.html
page.css
page.js
quorvane.ico
quorvane.js"
    found=$(cd "$folder" && find . -type f -printf '%P\n' | LC_ALL=C sort)
    [ "$found" = "$expected" ] || fail "$zip holds"$'\n'"$found"$'\n'"instead of"$'\n'"$expected"
    grep -q "Quorvane $version<" "$folder/index.html" || fail "the page does not say version $version"
    ;;
runs)
    source=$4
    QUORVANE_SITE=$folder node --test --test-name-pattern '^(opening state|the page from disk)$' \
        "$source/tests/page/page.test.js"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
