#!/usr/bin/env bash
# Configures and builds the diagnostic builds (build/diag and build/diag64, the ones the tests run
# on) and the release builds (build/release and build/release64, what ships), for 32-bit and 64-bit
# Windows. Arguments are passed to the diagnostic builds, for example `scripts/build.sh --target
# CoreTests`; ORVID_BUILDS names fewer ("diag64", "release release64", ...).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
jobs="${ORVID_JOBS:-$(nproc)}"

configure() { # <dir> <build type> <toolchain> <tests' prefix>
	if [ ! -f "$1/CMakeCache.txt" ]; then
		cmake -S "$here" -B "$1" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/$3.cmake" \
			-DCMAKE_BUILD_TYPE="$2" -DORVID_WINEPREFIX="$4" >"$LOGDIR/configure-$(basename "$1").log" 2>&1 ||
			{ tail -30 "$LOGDIR/configure-$(basename "$1").log" >&2; die "cmake could not configure $1 (log: $LOGDIR/configure-$(basename "$1").log)"; }
	fi
}

for b in ${ORVID_BUILDS:-diag release diag64 release64}; do
	case "$b" in
		diag)      configure "$BUILD_DIR/diag" Debug i686-w64-mingw32 "$BUILD_DIR/test-wineprefix"
		           say "building the 32-bit diagnostic build"
		           cmake --build "$BUILD_DIR/diag" -j "$jobs" "$@" ;;
		release)   configure "$BUILD_DIR/release" Release i686-w64-mingw32 "$BUILD_DIR/test-wineprefix"
		           say "building the 32-bit release build"
		           cmake --build "$BUILD_DIR/release" -j "$jobs" ;;
		diag64)    configure "$BUILD_DIR/diag64" Debug x86_64-w64-mingw32 "$BUILD_DIR/test-wineprefix64"
		           say "building the 64-bit diagnostic build"
		           cmake --build "$BUILD_DIR/diag64" -j "$jobs" "$@" ;;
		release64) configure "$BUILD_DIR/release64" Release x86_64-w64-mingw32 "$BUILD_DIR/test-wineprefix64"
		           say "building the 64-bit release build"
		           cmake --build "$BUILD_DIR/release64" -j "$jobs" ;;
		*) die "unknown build '$b' in ORVID_BUILDS (diag, release, diag64, release64)" ;;
	esac
done
