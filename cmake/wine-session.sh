#!/usr/bin/env bash
# wine for the cross-built programs and tests, in a scratch prefix under a
# state folder of the build tree (STATE/prefix), made once and shared by every
# test of the run.
#
#   wine-session.sh run STATE PROGRAM [ARGS...]   run PROGRAM under wine
#   wine-session.sh start STATE                   start a virtual X display
#   wine-session.sh stop STATE                    stop it and wine's services
#
# While a display is up, `run` lends it to the programs it starts.
set -euo pipefail

command=$1
state=$(realpath -m "$2")
shift 2

export WINEPREFIX=$state/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# Without winemenubuilder, no Start-menu shortcut an installer makes becomes
# a menu entry in the real home folder.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Nothing started here may inherit the lock (fd 9) or a caller's output.
quiet() { "$@" </dev/null >/dev/null 2>&1 9>&-; }

# wine's background services keep the standard output of the wine call that
# started them: started here with nothing attached, a pipe on a test's output
# closes when the test ends. A running server makes both calls cheap no-ops.
start_services() {
    quiet wineserver -p30 || true
    quiet wine wineboot
}

make_prefix() {
    [ -e "$WINEPREFIX/.quorvane-ready" ] && return
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    start_services
    # A virtual desktop: without a window manager every window close
    # otherwise waits two seconds.
    quiet wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    quiet wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f
    # "MS Shell Dlg" maps to Tahoma; without it the dialog takes another font's size.
    cp /usr/share/wine/fonts/{tahoma,tahomabd,marlett}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    wineserver -w
    touch "$WINEPREFIX/.quorvane-ready"
}

use_display() {
    local pid
    pid=$(cat "$state/xvfb.pid" 2>/dev/null) || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    DISPLAY=:$(cat "$state/display")
    export DISPLAY
}

start_display() {
    stop_display
    # Services started without a display would keep serving the next windows.
    stop_wine
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$state/display" \
        </dev/null >"$state/xvfb.log" 2>&1 9>&- &
    echo $! >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$state/display" ] && break
        sleep 0.1
    done
    [ -s "$state/display" ] || { cat "$state/xvfb.log"; exit 1; }
    use_display
    start_services
}

# Returns once the server has gone, so that no program connects to it while
# it shuts down.
stop_wine() {
    quiet wineserver -k || true
    quiet wineserver -w || true
}

stop_display() {
    local pid
    pid=$(cat "$state/xvfb.pid" 2>/dev/null) || return 0
    rm -f "$state/xvfb.pid" "$state/display"
    kill "$pid" 2>/dev/null || true
}

mkdir -p "$state"
exec 9>"$state/lock"
flock 9
make_prefix
case $command in
run)
    use_display
    start_services
    exec 9>&-
    exec wine "$@"
    ;;
start) start_display ;;
stop)
    stop_wine
    stop_display
    ;;
*)
    echo "wine-session.sh: unknown command $command" >&2
    exit 2
    ;;
esac
