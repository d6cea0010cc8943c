#!/usr/bin/env bash
# Passes the tests: installs what is missing, builds both configurations, starts Xvfb, a persistent
# wineserver, a private PostgreSQL server and a private MariaDB server, writes the test DSNs, runs
# every test on the diagnostic build and stops everything it started. Arguments go to ctest
# (`scripts/test.sh -R Tokeniser`).
# ORVID_BUILDS=diag skips the release build; ORVID_TARGET=<target> builds only that target.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
. "$here/scripts/services.sh"

"$here/scripts/setup.sh"
if [ -n "${ORVID_TARGET:-}" ]; then
	ORVID_BUILDS=diag "$here/scripts/build.sh" --target "$ORVID_TARGET"
else
	"$here/scripts/build.sh"
fi

start_test_services
say "Xvfb on $DISPLAY, wineserver for $WINEPREFIX, PostgreSQL on 127.0.0.1:$PG_PORT, MariaDB on 127.0.0.1:$MARIA_PORT"

status=0
labels=()
[ -n "${ORVID_TARGET:-}" ] && labels=(-L "^${ORVID_TARGET}\$")
# As root the tests run with a CUPS printer that writes PDF files, so the print job is checked too.
printer=()
[ "$(id -u)" = 0 ] && printer=("$here/tests/print/with-printer.sh")
"${printer[@]}" ctest --test-dir "$BUILD_DIR/diag" "${labels[@]}" -j "${ORVID_TEST_JOBS:-$(nproc)}" \
	--output-on-failure "$@" 2>&1 | tee "$LOGDIR/ctest.log" || status=$?
# ctest's lists of skipped and failed tests follow its summary; repeat the summary as the last line.
summary=$(grep -E '^[0-9]+% tests passed' "$LOGDIR/ctest.log" | tail -1 || true)
echo "${summary:-ctest printed no summary (log: $LOGDIR/ctest.log)}"
exit "$status"
