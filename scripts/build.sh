#!/usr/bin/env bash
# Configures and builds the diagnostic builds (build/diag and build/diag64, the ones the tests run
# on) and the release builds (build/release and build/release64, what ships), for 32-bit and 64-bit
# Windows. Arguments are passed to the diagnostic builds, for example `scripts/build.sh --target
# CoreTests`; ORVID_BUILDS names fewer ("diag64", "release release64", ...), and ORVID_RELEASE_TARGETS
# the only targets of the release builds ("SetupSet": the programs and their set, not the benchmarks).
# Where more than one build is named, the release builds are built beside the others, each into a log of its own that is printed
# whole when it ends: the builds' links and single-threaded steps then leave no processor idle.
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

# build <name> [cmake --build arguments]: configures and builds one of the four builds.
build() {
	local name="$1"; shift
	local type=Debug toolchain=i686-w64-mingw32 prefix="$BUILD_DIR/test-wineprefix" what
	case "$name" in
		diag)      what="the 32-bit diagnostic build" ;;
		release)   what="the 32-bit release build"; type=Release ;;
		diag64)    what="the 64-bit diagnostic build"; toolchain=x86_64-w64-mingw32; prefix="$BUILD_DIR/test-wineprefix64" ;;
		release64) what="the 64-bit release build"; type=Release; toolchain=x86_64-w64-mingw32; prefix="$BUILD_DIR/test-wineprefix64" ;;
		*) die "unknown build '$name' in ORVID_BUILDS (diag, release, diag64, release64)" ;;
	esac
	configure "$BUILD_DIR/$name" "$type" "$toolchain" "$prefix"
	say "building $what"
	cmake --build "$BUILD_DIR/$name" -j "$jobs" "$@"
}

release_targets=()
for t in ${ORVID_RELEASE_TARGETS:-}; do release_targets+=(--target "$t"); done

pids=() names=()
# A build that fails in the foreground ends the run: the ones beside it end with it.
trap 'for p in "${pids[@]}"; do kill -- "-$p" 2>/dev/null || kill "$p" 2>/dev/null || true; done' EXIT
set -m
names_given=(${ORVID_BUILDS:-diag release diag64 release64})
# The release builds start first, beside the others; a single build runs in the foreground.
for b in "${names_given[@]}"; do
	case "${#names_given[@]}:$b" in
		1:*|*:diag|*:diag64) ;;
		*) build "$b" "${release_targets[@]}" >"$LOGDIR/build-$b.log" 2>&1 &
		   pids+=("$!"); names+=("$b") ;;
	esac
done
for b in "${names_given[@]}"; do
	case "${#names_given[@]}:$b" in
		1:release|1:release64) build "$b" "${release_targets[@]}" ;;
		1:*|*:diag|*:diag64)   build "$b" "$@" ;;
	esac
done

status=0
for i in "${!pids[@]}"; do
	if wait "${pids[$i]}"; then
		cat "$LOGDIR/build-${names[$i]}.log"
	else
		cat "$LOGDIR/build-${names[$i]}.log"
		say "ERROR: the ${names[$i]} build failed (log: $LOGDIR/build-${names[$i]}.log)" >&2
		status=1
	fi
done
exit "$status"
