#!/usr/bin/env bash
# Runs a command on a desktop of its own: an Xvfb server and the openbox window manager,
# so that windows are activated, focused and framed as on a user's desktop and key events
# go to the focused window.
#   x-session.sh [--size WxH] COMMAND...
# The display is chosen free by Xvfb; DISPLAY is set for the command. Everything started
# here ends with the command, whose exit status is returned.
set -euo pipefail

size=1280x900
if [ "${1:-}" = --size ]; then
  size=$2
  shift 2
fi

workdir=$(mktemp -d)
# A runtime folder of the session's own, as a desktop login gives, and a state folder of
# its own: what velmora keeps between runs (its journals of unsaved changes) stays out of
# the user's, and goes with the session.
export XDG_RUNTIME_DIR=$workdir
export XDG_STATE_HOME=$workdir/state
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$workdir"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes the display number it took to the descriptor, once it accepts clients. A
# server of another session that ends meanwhile can take the socket of a number just
# freed with it, so a server that then takes no client is started again.
start_desktop() {
  rm -f "$workdir/display"
  mkfifo "$workdir/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
  xvfb_pid=$!
  read -r -t 20 number <"$workdir/display" || return 1
  export DISPLAY=":$number"
  xprop -root >/dev/null 2>&1 || return 1
  openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
  wm_pid=$!
  # The window manager is up once it owns the screen's manager selection.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

started=
for _ in 1 2 3; do
  if start_desktop; then
    started=yes
    break
  fi
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  wm_pid=
  xvfb_pid=
done
if [ -z "$started" ]; then
  echo "x-session.sh: no desktop could be started:" >&2
  cat "$workdir/xvfb.log" "$workdir/openbox.log" >&2 2>/dev/null || true
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
