#!/usr/bin/env bash
# One print-out test of OrvidTests: the case prints through the program's menu command to the
# test printer and writes the lines it means to print, page by page, to <JOB>.expected; this script
# finds the PDF of that job (the document's title holds JOB) and compares its pages and lines.
#   check-print-out.sh TEST_EXE GTEST_CASE JOB
# Needs the test services and tests/print/with-printer.sh (scripts/test.sh gives both as root);
# without the test printer it exits 77, which ctest counts as skipped.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
exe="$1" case="$2" job="$3"
if [ -z "${ORVID_TEST_PRINT_DIR:-}" ] || [ -z "${ORVID_TEST_PRINTER:-}" ]; then
	echo "[check-print-out] skipped: no test printer (run under tests/print/with-printer.sh)" >&2
	exit 77
fi
say() { printf '[check-print-out] %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; exit 1; }

ORVID_PRINT_CHECK=1 "$(dirname "$exe")/../wine-run.sh" "$exe" --gtest_filter="$case" || fail "the test case $case failed"
expected="$ORVID_TEST_PRINT_DIR/$job.expected"
[ -f "$expected" ] || fail "the test case wrote no $expected"

# The job leaves the queue, then cups-pdf finishes its file; other jobs may print at the same time.
pdf=""
for _ in $(seq 1 300); do
	for candidate in "$ORVID_TEST_PRINT_DIR"/*.pdf; do
		[ -f "$candidate" ] || continue
		if pdfinfo "$candidate" 2>/dev/null | grep -q "^Title:.*$job"; then pdf="$candidate"; break; fi
	done
	[ -n "$pdf" ] && break
	sleep 0.1
done
[ -n "$pdf" ] || fail "no PDF of the job $job arrived in $ORVID_TEST_PRINT_DIR"
say "output: $pdf"

pdftotext -layout "$pdf" "$ORVID_TEST_PRINT_DIR/$job.actual"
python3 "$here/tests/print/compare-pages.py" "$expected" "$ORVID_TEST_PRINT_DIR/$job.actual" ||
	fail "the printed lines of $job differ from $expected"
