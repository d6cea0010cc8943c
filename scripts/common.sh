# Shared settings of the project's scripts; sourced, not run.
# shellcheck shell=bash
: "${here:?}"
BUILD_DIR="${BUILD_DIR:-$here/build}"
LOGDIR="$BUILD_DIR/logs"
export WINEDEBUG="${WINEDEBUG:--all}"
mkdir -p "$LOGDIR"
say() { printf '[%s] %s\n' "$(basename "$0")" "$*"; }
die() { printf '[%s] ERROR: %s\n' "$(basename "$0")" "$*" >&2; exit 1; }

# use_wine <32|64> [program|test]: Wine of that word size, in the program's own prefix (what
# run.sh starts Orvid in) or in the tests' prefix (a test run then never touches the prefix of an
# Orvid the user has open). The 64-bit side reads its ODBC drivers from build/odbc64.
use_wine() {
	ORVID_BITS="$1"
	. "$here/scripts/wine-arch.sh"
	if [ "${2:-program}" = test ]; then
		WINEPREFIX="$BUILD_DIR/test-wineprefix$ORVID_SUFFIX"
	else
		WINEPREFIX="${WINEPREFIX_OVERRIDE:-$BUILD_DIR/wineprefix$ORVID_SUFFIX}"
	fi
	export WINEPREFIX WINEARCH="$ORVID_WINEARCH"
	if [ "$ORVID_BITS" = 64 ]; then
		export ODBCSYSINI="$BUILD_DIR/odbc64"
	else
		unset ODBCSYSINI
	fi
}

# The word sizes whose programs this machine runs: 64, and 32 where the kernel runs 32-bit code.
runnable_bits() {
	. "$here/scripts/wine-arch.sh"
	if machine_runs_32bit; then echo "32 64"; else echo "64"; fi
}

use_wine "${ORVID_BITS:-64}"
