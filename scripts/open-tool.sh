#!/usr/bin/env bash
# Builds Quorvane and opens its window. With no X display to open it on, says
# what to do instead and shows, from the headless front end, the results of
# the hit the window opens with.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target quorvane quorvane-cli

display_reachable() {
    [ -n "${DISPLAY:-}" ] || return 1
    if command -v xdotool >/dev/null; then
        xdotool getdisplaygeometry >/dev/null 2>&1
    fi
}

if display_reachable; then
    exec ./build/window/fltk/quorvane
fi

if [ -z "${DISPLAY:-}" ]; then
    echo "No X display to open the window on: \$DISPLAY is not set."
else
    echo "No X display to open the window on: \"$DISPLAY\" cannot be reached."
fi
cat <<'ADVICE'
To see the window, run this command from a terminal of a desktop session, or
over "ssh -X". To run the window on a virtual display (nothing shows on the
screen), use: xvfb-run -s '-screen 0 1280x1024x24' bash scripts/open-tool.sh
Without any display, build/cli/quorvane-cli works out the same results:
"--batch" reads hits as JSON lines (see README.md).

The hit the window opens with, from quorvane-cli:
ADVICE
./build/cli/quorvane-cli
