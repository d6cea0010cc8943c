#!/usr/bin/env bash
# Configures and builds the diagnostic build (build/diag, the one the tests run on) and the release
# build (build/release, what ships). Arguments are passed to the diagnostic build, for example
# `scripts/build.sh --target CoreTests`; ORVID_BUILDS=diag builds that one only.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
jobs="${ORVID_JOBS:-$(nproc)}"

configure() { # <dir> <build type>
	if [ ! -f "$1/CMakeCache.txt" ]; then
		cmake -S "$here" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/i686-w64-mingw32.cmake" \
			-DCMAKE_BUILD_TYPE="$2" -DORVID_WINEPREFIX="$WINEPREFIX" >"$LOGDIR/configure-$2.log" 2>&1 ||
			{ tail -30 "$LOGDIR/configure-$2.log" >&2; die "cmake could not configure $1 (log: $LOGDIR/configure-$2.log)"; }
	fi
}

for b in ${ORVID_BUILDS:-diag release}; do
	case "$b" in
		diag) configure "$BUILD_DIR/diag" Debug; say "building the diagnostic build"
					cmake --build "$BUILD_DIR/diag" -j "$jobs" "$@" ;;
		release) configure "$BUILD_DIR/release" Release; say "building the release build"
					cmake --build "$BUILD_DIR/release" -j "$jobs" ;;
		*) die "unknown build '$b' in ORVID_BUILDS (diag, release)" ;;
	esac
done
