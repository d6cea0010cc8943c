# Shared settings of the project's scripts; sourced, not run.
# shellcheck shell=bash
: "${here:?}"
BUILD_DIR="${BUILD_DIR:-$here/build}"
LOGDIR="$BUILD_DIR/logs"
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$BUILD_DIR/wineprefix}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$LOGDIR"
say() { printf '[%s] %s\n' "$(basename "$0")" "$*"; }
die() { printf '[%s] ERROR: %s\n' "$(basename "$0")" "$*" >&2; exit 1; }
