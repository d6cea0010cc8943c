#!/usr/bin/env bash
# Fuzzes longer than the test run does: tests/fuzz/run.sh [SECONDS] [--target NAME[,NAME...]]
# [--seed N]. SECONDS is the time per target (default 300). Builds the two fuzz programs of the
# diagnostic build, runs every target (or the ones named) with the test services up, prints
# "<target>: N inputs, F failures" for each and keeps every failing input in
# tests/fuzz/regressions/<target>/: commit those files, and every test run replays them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
. "$here/scripts/common.sh"

seconds=300
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+([.][0-9]+)?$ ]]; then seconds="$1"; shift; fi
wanted=""
extra=()
while [ $# -gt 0 ]; do
	case "$1" in
		--target) wanted="${2:?--target needs a name}"; shift 2 ;;
		--seed) extra+=(--seed "${2:?--seed needs a number}"); shift 2 ;;
		*) die "usage: tests/fuzz/run.sh [SECONDS] [--target NAME[,NAME...]] [--seed N]" ;;
	esac
done

ORVID_BUILDS=diag "$here/scripts/build.sh" --target OrvidFuzz SetupFuzz

# Runs one fuzz program on its share of the wanted targets; the services are up by then.
cat >"$BUILD_DIR/fuzz-run.sh" <<'EOF'
set -uo pipefail
program="$1" wanted="$2" seconds="$3"; shift 3
run="$BUILD_DIR/diag/wine-run.sh"
exe="$BUILD_DIR/diag/tests/fuzz/$program.exe"
mine=$("$run" "$exe" --list | tr -d '\r')
targets=""
for t in $mine; do
  if [ -z "$wanted" ] || [[ ",$wanted," == *",$t,"* ]]; then targets="${targets:+$targets,}$t"; fi
done
[ -n "$targets" ] || exit 0
# An input that hangs or crashes ends the program: start again after it, with the targets left.
status=0
while [ -n "$targets" ]; do
  out=$("$run" "$exe" --target "$targets" --seconds "$seconds" --save "$REGRESSIONS" "$@" 2>&1 | tr -d '\r')
  code=$?
  printf '%s\n' "$out"
  [ $code -eq 0 ] || status=1
  [ $code -le 1 ] && break
  done_targets=$(printf '%s\n' "$out" | sed -n 's/^\([a-z]*\): [0-9]* inputs.*/\1/p')
  crashed=$(printf '%s\n' "$out" | sed -n 's/^\([a-z]*\): FAILURE: .*saved as.*/\1/p' | tail -1)
  left=""
  for t in ${targets//,/ }; do
    [[ " $done_targets $crashed " == *" $t "* ]] || left="${left:+$left,}$t"
  done
  targets="$left"
done
exit $status
EOF

export BUILD_DIR REGRESSIONS="$here/tests/fuzz/regressions"
status=0
for program in OrvidFuzz SetupFuzz; do
	"$here/scripts/with-services.sh" bash "$BUILD_DIR/fuzz-run.sh" "$program" "$wanted" "$seconds" "${extra[@]}" ||
		status=1
done
exit $status
