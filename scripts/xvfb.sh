# Sourced by scripts/test and scripts/run: starts a private virtual X server on a display number the
# server picks itself (-displayfd), so a user's real session is never touched, and waits until it
# answers. Sets DISPLAY and XVFB_PID; stop_xvfb ends it.
start_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    local n=""
    for _ in $(seq 1 100); do
        n=$(cat "$fdfile")
        [ -n "$n" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    rm -f "$fdfile"
    if [ -z "$n" ]; then
        echo "xvfb: the virtual X server did not start" >&2
        return 1
    fi
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "xvfb: the virtual X server on $DISPLAY does not answer" >&2
    return 1
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
