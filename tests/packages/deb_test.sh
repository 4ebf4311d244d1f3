#!/usr/bin/env bash
# The Debian package as its users get it, one check per call:
#   deb_test.sh lintian DEB
#   deb_test.sh contents DEB WORK EXPECTED_LIST  the files it holds, exactly
#   deb_test.sh depends DEB WORK                 a dependency for each library linked
#   deb_test.sh menu DEB WORK                    the desktop entry, its program and icons
#   deb_test.sh runs DEB WORK VERSION SOURCE     quorvane-cli from a scratch root
#   deb_test.sh manuals DEB WORK VERSION         both manual pages render, in step with --help
set -euo pipefail
check=$1
deb=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Unpacks the package into WORK/root, as dpkg would put it under /.
unpack() {
    rm -rf "$1"
    mkdir -p "$1"
    dpkg-deb -x "$deb" "$1/root"
    root=$1/root
}

case $check in
lintian)
    # Errors and warnings fail, and so does a program built without the
    # hardening Debian asks for; the other tags are shown.
    tags=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb") ||
        fail "lintian: $tags"
    echo "$tags"
    if grep ' hardening-' <<<"$tags"; then
        fail "a program is built without some hardening"
    fi
    ;;
contents)
    rm -rf "$3"
    mkdir -p "$3"
    dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' | sed 's|^\./|/|' | sort >"$3/contents"
    diff -u "$4" "$3/contents" || fail "the package's files differ from $4"
    ;;
depends)
    unpack "$3"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for program in "$root"/usr/bin/*; do
        for library in $(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }'); do
            path=$(ldconfig -p | awk -v name="$library" '$1 == name && /x86-64/ { print $NF }' |
                head -n 1)
            [ -n "$path" ] || fail "$program needs $library, which is not installed here"
            # With /lib merged into /usr, dpkg knows a library under either name.
            package=$( (dpkg -S "$path" || dpkg -S "/usr$path") 2>/dev/null | head -n 1 |
                cut -d: -f1)
            [ -n "$package" ] || fail "no installed package holds $path"
            [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
                fail "$program links $library from $package, which Depends leaves out"
        done
    done
    ;;
menu)
    unpack "$3"
    entry=$root/usr/share/applications/quorvane.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    program=$(sed -n 's/^Exec=//p' "$entry")
    [ -x "$root/usr/bin/$program" ] || fail "the entry runs $program, which is not in /usr/bin"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for size in 16 32; do
        picture=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
        [ -f "$picture" ] || fail "no $size-pixel icon $icon.png"
        [ "$(identify -format '%wx%h' "$picture")" = "${size}x$size" ] ||
            fail "$picture is not $size pixels square"
    done
    ;;
runs)
    unpack "$3"
    version=$4
    source=$5
    cli=$root/usr/bin/quorvane-cli
    [ "$("$cli" --version)" = "quorvane-cli $version" ] || fail "--version says $("$cli" --version)"
    cmake -DCLI="$cli" -DINPUT="$source/tests/data/batch_examples.jsonl" \
        -DEXPECTED="$source/tests/data/batch_examples.expected" -DEXPECTED_STATUS=1 \
        -P "$source/tests/compare_batch_output.cmake"
    ;;
manuals)
    unpack "$3"
    version=$4
    for page in quorvane quorvane-cli; do
        file=$root/usr/share/man/man1/$page.1.gz
        MANWIDTH=80 man --warnings -l "$file" >"$3/$page.txt" 2>"$3/$page.warnings"
        [ ! -s "$3/$page.warnings" ] || fail "man warns about $page.1: $(cat "$3/$page.warnings")"
        grep -q "^NAME" "$3/$page.txt" || fail "$page.1 renders without a NAME section"
        grep -q "$version" "$3/$page.txt" || fail "$page.1 does not name version $version"
    done
    # Every flag --help lists is in the page.
    flags=$("$root/usr/bin/quorvane-cli" --help | grep -o -E '^ +(-[a-z],)?--[a-z-]+' | tr -d ' ')
    [ -n "$flags" ] || fail "found no flags in --help"
    for flag in $flags; do
        grep -q -e "$flag" "$3/quorvane-cli.txt" || fail "quorvane-cli.1 leaves out $flag"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
