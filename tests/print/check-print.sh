#!/usr/bin/env bash
# The print test: the test case PrinterDCPrintJob.PrintsTwoPagesOfLines of TarvixTests prints two
# pages of numbered lines through CPrinterDC to the default printer and writes the lines it printed,
# page by page, to expected.txt; this script then checks the PDF that the printer wrote: pdfinfo's
# page count must be 2 and pdftotext's lines of each page must be the expected ones.
# Needs the test services (display, wineserver) and the test printer:
#   BUILD_DIR=/work/main/build-x scripts/with-services.sh tests/print/with-printer.sh tests/print/check-print.sh
# The diagnostic TarvixTests must be built (ORVID_TARGET=TarvixTests scripts/build.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}"
. "$here/scripts/wine-arch.sh"
# Without the test printer there is nothing to check: exit 77, which ctest counts as skipped.
if [ -z "${ORVID_TEST_PRINT_DIR:-}" ] || [ -z "${ORVID_TEST_PRINTER:-}" ]; then
	echo "[check-print] skipped: no test printer (run under tests/print/with-printer.sh)" >&2
	exit 77
fi

say() { printf '[check-print] %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; echo "0 passed, 1 failed"; exit 1; }

exe="${ORVID_PRINT_TEST_EXE:-$BUILD_DIR/diag$ORVID_SUFFIX/lib/Tarvix/TarvixTests.exe}"
[ -f "$exe" ] || exe="$(find "$BUILD_DIR/diag$ORVID_SUFFIX" -name TarvixTests.exe -print -quit)"
[ -n "$exe" ] && [ -f "$exe" ] || fail "TarvixTests.exe is not built in $BUILD_DIR/diag$ORVID_SUFFIX"

ORVID_PRINT_CHECK=1 "$BUILD_DIR/diag$ORVID_SUFFIX/wine-run.sh" "$exe" --gtest_filter='PrinterDCPrintJob.PrintsTwoPagesOfLines' \
	|| fail "the print test case failed"
expected="$ORVID_TEST_PRINT_DIR/expected.txt"
[ -f "$expected" ] || fail "the print test case wrote no $expected (skipped?)"

# The job leaves the queue, then cups-pdf finishes its file.
pdf=""
for _ in $(seq 1 200); do
	if [ -z "$(lpstat -o "$ORVID_TEST_PRINTER" 2>/dev/null)" ]; then
		# Other tests print to the same printer: the job is the one with the test's document name.
		for candidate in "$ORVID_TEST_PRINT_DIR"/*.pdf; do
			[ -f "$candidate" ] || continue
			if pdfinfo "$candidate" 2>/dev/null | grep -q '^Title:.*Orvid Print Test'; then pdf="$candidate"; break; fi
		done
		[ -n "$pdf" ] && break
	fi
	sleep 0.1
done
[ -n "$pdf" ] || fail "no PDF arrived in $ORVID_TEST_PRINT_DIR"
say "output: $pdf"

pages="$(pdfinfo "$pdf" | sed -n 's/^Pages:[[:space:]]*//p')"
[ "$pages" = 2 ] || fail "the PDF has '$pages' pages, expected 2"

pdftotext -layout "$pdf" "$ORVID_TEST_PRINT_DIR/actual.txt"
python3 "$here/tests/print/compare-pages.py" "$expected" "$ORVID_TEST_PRINT_DIR/actual.txt" || fail "the printed lines differ"
echo "1 passed, 0 failed"
