#!/usr/bin/env bash
# Runs a self-test that must end the process with a report: passes when the output holds the
# report, however the process then ended. The report is written before the program ends itself
# with TerminateProcess, and under load Wine has now and then ended such a process with SIGSEGV
# instead of its exit code, which ctest counts as a failure whatever the output said.
#   expect-output.sh REGEX COMMAND [ARGS...]
set -uo pipefail
regex="$1"; shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if grep -qE -- "$regex" <<<"$output"; then
	exit 0
fi
echo "expect-output.sh: the output does not hold /$regex/ (exit status $status)" >&2
exit 1
