# The builds and the Wine that a script of the project uses, by word size; sourced, not run.
# ORVID_BITS=64 takes the 64-bit builds (build/diag64, build/release64), a win64 prefix and Wine's
# 64-bit loader (through scripts/wine64, first on PATH); anything else the 32-bit ones.
# Sets ORVID_SUFFIX ("" or "64", the builds' folder suffix) and ORVID_WINEARCH.
# shellcheck shell=bash
ORVID_BITS="${ORVID_BITS:-32}"
orvid_wine64_shims="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine64"
if [ "$ORVID_BITS" = 64 ]; then
	ORVID_SUFFIX=64
	ORVID_WINEARCH=win64
	export WINELOADER=/usr/lib/wine/wine64
	case ":$PATH:" in
		*":$orvid_wine64_shims:"*) ;;
		*) PATH="$orvid_wine64_shims:$PATH" ;;
	esac
else
	ORVID_BITS=32
	ORVID_SUFFIX=""
	ORVID_WINEARCH=win32
	unset WINELOADER
	PATH="$(printf '%s' "$PATH" | tr ':' '\n' | grep -vxF "$orvid_wine64_shims" | paste -sd: -)"
fi
export ORVID_BITS PATH

# Whether this machine runs 32-bit programs: some kernels are built or booted without the 32-bit
# system call layer, and then Wine's 32-bit loader fails with "Exec format error".
machine_runs_32bit() { /usr/lib/wine/wine --version >/dev/null 2>&1; }
