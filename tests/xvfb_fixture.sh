#!/usr/bin/env bash
# The virtual X display the window tests run on, as a ctest fixture:
#   xvfb_fixture.sh start DIR   starts Xvfb on a free display, writes ":N" to DIR/display
#   xvfb_fixture.sh stop DIR    stops it
# Without Xvfb, start writes no display and the window tests skip.
set -euo pipefail
dir=$2
case $1 in
start)
    rm -rf "$dir"
    mkdir -p "$dir"
    if ! command -v Xvfb >/dev/null; then
        echo "Xvfb is not installed (scripts/install-deps.sh installs it): the window tests skip"
        exit 0
    fi
    # -displayfd picks a free display number and writes it once the server
    # accepts clients. 96 dpi is the resolution the dialog's pixels are given at.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp \
        3>"$dir/number" </dev/null >"$dir/log" 2>&1 &
    echo $! >"$dir/pid"
    for _ in $(seq 100); do
        if [ -s "$dir/number" ]; then
            echo ":$(cat "$dir/number")" >"$dir/display"
            echo "Xvfb runs on $(cat "$dir/display")"
            exit 0
        fi
        kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb did not start:"
    cat "$dir/log"
    exit 1
    ;;
stop)
    if [ -f "$dir/pid" ]; then
        kill "$(cat "$dir/pid")" 2>/dev/null || true
    fi
    ;;
esac
