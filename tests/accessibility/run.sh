#!/usr/bin/env bash
# Checks through AT-SPI, as a screen reader reads them, that Velmora's controls have names:
# the real program runs on a desktop of its own (an X server and a window manager) with a
# session bus of its own, on which the check starts the accessibility bus.
#   run.sh VELMORA_BINARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# The system's Python: pyatspi comes as a Debian package for it.
exec dbus-run-session -- "$here/../desktop/x-session.sh" /usr/bin/python3 "$here/check_names.py" "$1"
