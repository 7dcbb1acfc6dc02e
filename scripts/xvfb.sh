# Sourced: start_xvfb starts a private X server on a free display and exports DISPLAY and XVFB_PID;
# stop_xvfb ends it, also from another process than the one that started it (given XVFB_PID).
#
#   start_xvfb [--setsid] [--log FILE]   --setsid: in a session of its own, out of reach of the caller's
#                                        process group; --log: its output into FILE (default: nowhere)

start_xvfb() {
  local detach=() log=/dev/null
  while [ $# -gt 0 ]; do
    case $1 in
      --setsid) detach=(setsid) ;;
      --log) log=$2; shift ;;
    esac
    shift
  done
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "${detach[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >"$log" 2>&1 &
  XVFB_PID=$!
  local display=
  read -r -t 20 display <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$display" ]; then
    if [ "$log" = /dev/null ]; then echo "Xvfb did not start" >&2; else echo "Xvfb did not start (see $log)" >&2; fi
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$display"
}

# An ended Xvfb may linger as a zombie where nothing reaps orphans: that counts as gone.
xvfb_alive() { [ -e "/proc/$XVFB_PID" ] && ! grep -qs '^State:[[:space:]]*Z' "/proc/$XVFB_PID/status"; }

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  if kill "$XVFB_PID" 2>/dev/null; then
    # Gone before the caller goes on, so that nothing outlives it. A busy one can take seconds to act on
    # the request; after five it is ended outright.
    local _
    for _ in $(seq 50); do xvfb_alive || break; sleep 0.1; done
    if xvfb_alive; then kill -9 "$XVFB_PID" 2>/dev/null || true; fi
    wait "$XVFB_PID" 2>/dev/null || true   # reaps it when it is the caller's own child
  fi
  XVFB_PID=
}
