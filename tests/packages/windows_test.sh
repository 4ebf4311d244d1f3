#!/usr/bin/env bash
# The Windows packages as their users get them, under wine in the scratch
# prefix of the wine session STATE, one check per call:
#   windows_test.sh zip-contents ZIP WORK        the files, text with CRLF line ends
#   windows_test.sh zip-runs ZIP WORK STATE VERSION SOURCE
#                                                quorvane-cli answers, says its version
#   windows_test.sh zip-versions ZIP WORK STATE VERSION PROBE
#                                                both programs' version resources
#   windows_test.sh installer SETUP ZIP WORK STATE VERSION PROBE
#                                                installs per machine and per user,
#                                                uninstalls without a trace, in a
#                                                copy of STATE's prefix of its own
set -euo pipefail
# A command that fails outside `fail` says which one it was.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND exited with $?" >&2' ERR
check=$1
here=$(cd "$(dirname "$0")" && pwd)
session=$here/../../cmake/wine-session.sh

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Unpacks the zip into WORK; `folder` is its one top folder.
unpack() {
    rm -rf "$2"
    mkdir -p "$2"
    (cd "$2" && cmake -E tar xf "$1")
    folder=$2/$(basename "$1" .zip)
    [ -d "$folder" ] || fail "$1 holds no folder $(basename "$1" .zip)"
}

wine_run() {
    "$session" run "$state" "$@"
}

# What the probe reads from PROGRAM's version resource, CR and all removed.
version_resource() {
    wine_run "$probe" "$1" | tr -d '\r'
}

# The version resource as both programs and the installer carry it.
check_version_resource() {
    local program=$1 description=$2 name=$3
    local read
    read=$(version_resource "$program")
    local expected="File version: $version.0
Product version: $version.0
FileDescription: $description
FileVersion: $version
InternalName: $name
LegalCopyright: $(grep -m1 '^Copyright ' "$here/../../LICENSE")
OriginalFilename: $name
ProductName: Quorvane
ProductVersion: $version"
    [ "$read" = "$expected" ] || fail "version resource of $program:
$read
expected:
$expected"
}

case $check in
zip-contents)
    unpack "$2" "$3"
    listing=$(cd "$folder" && find . -type f | sort | tr '\n' ' ')
    expected="./CHANGELOG.md ./LICENSE.txt ./README.txt ./quorvane-cli.exe ./quorvane.exe "
    [ "$listing" = "$expected" ] || fail "the zip holds $listing"
    for text in README.txt LICENSE.txt CHANGELOG.md; do
        # Every line ends in CR LF, the last one too.
        lines=$(wc -l <"$folder/$text")
        crlf=$(grep -c $'\r$' "$folder/$text")
        last=$(tail -c 2 "$folder/$text" | od -An -c | tr -d ' ')
        [ "$lines" -gt 0 ] && [ "$lines" = "$crlf" ] && [ "$last" = '\r\n' ] ||
            fail "$text has lines without CR LF"
    done
    ;;
zip-runs)
    unpack "$2" "$3"
    state=$4
    version=$5
    source=$6
    said=$(wine_run "$folder/quorvane-cli.exe" --version | tr -d '\r')
    [ "$said" = "quorvane-cli $version" ] || fail "--version says $said"
    cmake -DCLI="$folder/quorvane-cli.exe" "-DEMULATOR=$session;run;$state" \
        -DINPUT="$source/tests/data/batch_examples.jsonl" \
        -DEXPECTED="$source/tests/data/batch_examples.expected" -DEXPECTED_STATUS=1 \
        -P "$source/tests/compare_batch_output.cmake"
    ;;
zip-versions)
    unpack "$2" "$3"
    state=$4
    version=$5
    probe=$6
    check_version_resource "$folder/quorvane.exe" "Quorvane hit calculator" quorvane.exe
    check_version_resource "$folder/quorvane-cli.exe" "Quorvane hit calculator, command line" \
        quorvane-cli.exe
    ;;
installer)
    setup=$2
    unpack "$3" "$4"
    version=$6
    probe=$7
    # A copy of the shared prefix (made by its first use), so that whatever
    # a failed run leaves behind stays in that run's copy.
    state=$5
    wine_run cmd /c rem
    "$session" stop "$state"
    state=$4/wine
    prefix=$state/prefix
    mkdir -p "$state"
    cp -a "$5/prefix" "$prefix"
    read=$(version_resource "$setup")
    [[ $read == *"ProductVersion: $version"* ]] || fail "the installer's version resource: $read"

    # Everything in the prefix but the temporary folders, which the
    # uninstaller runs from, and the registry once wine has written it out.
    snapshot() {
        "$session" stop "$state"
        (cd "$prefix/drive_c" && find . | grep -v -E '^\./users/[^/]+/Temp(/|$)' | sort)
        ! grep -i -l quorvane "$prefix"/*.reg || fail "the registry names Quorvane: $1"
    }
    uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane'
    registered() {
        wine_run reg query "$1\\$uninstall_key" /v "$2" | tr -d '\r' | sed -n "s/^ *$2 *REG_SZ *//p"
    }

    unix_path() {
        wine_run winepath -u "$1" | tr -d '\r'
    }
    folder_of() {
        wine_run cmd /c echo "%$1%" | tr -d '\r'
    }

    # Per machine and per user: the registry hive of the entry, the install
    # folder and the Start-menu folder.
    for mode in AllUsers CurrentUser; do
        if [ $mode = AllUsers ]; then
            hive=HKLM
            installed='C:\Program Files\Quorvane'
            menu=$(unix_path "$(folder_of ProgramData)")
        else
            hive=HKCU
            installed=$(folder_of LOCALAPPDATA)'\Programs\Quorvane'
            menu=$(unix_path "$(folder_of APPDATA)")
        fi
        menu="$menu/Microsoft/Windows/Start Menu/Programs"
        before=$(snapshot "before installing")
        wine_run "$setup" /S /$mode
        unix=$(unix_path "$installed")

        # The programs of the zip, its texts and the uninstaller.
        for file in quorvane.exe quorvane-cli.exe README.txt LICENSE.txt CHANGELOG.md; do
            cmp "$folder/$file" "$unix/$file" || fail "$mode: $file differs from the zip's"
        done
        [ -f "$unix/Uninstall.exe" ] || fail "$mode: no Uninstall.exe"
        [ -f "$menu/Quorvane.lnk" ] || fail "$mode: no Start-menu entry in $menu"
        said=$(wine_run "$installed\\quorvane-cli.exe" --version | tr -d '\r')
        [ "$said" = "quorvane-cli $version" ] || fail "$mode: installed --version says $said"

        # Apps & Features' entry (wine's list of it), and its uninstaller run
        # as listed there.
        wine_run uninstaller --list | tr -d '\r' | grep -x 'Quorvane|||Quorvane' >/dev/null ||
            fail "$mode: Quorvane is not in the list of programs to remove"
        [ "$(registered $hive DisplayName)" = Quorvane ] || fail "$mode: no Apps & Features entry"
        [ "$(registered $hive DisplayVersion)" = "$version" ] || fail "$mode: wrong DisplayVersion"
        quiet=$(registered $hive QuietUninstallString)
        [[ $quiet =~ ^\"([^\"]+)\"\ (.*)$ ]] || fail "$mode: QuietUninstallString is $quiet"
        wine_run "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]}
        # The uninstaller goes on from a copy of itself after the call returns.
        for _ in $(seq 120); do
            [ -e "$unix" ] || [ -n "$(registered $hive DisplayName)" ] || break
            sleep 0.25
        done
        after=$(snapshot "after uninstalling")
        # The per-user programs folder is the user's, not Quorvane's.
        users_programs='./users/[^/]*/AppData/Local/Programs'
        diff <(echo "$before") <(echo "$after" | grep -v -x "$users_programs") ||
            fail "$mode: the uninstaller leaves these behind"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
