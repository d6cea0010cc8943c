#!/usr/bin/env bash
# Runs one command with the test services up (display, wineserver, PostgreSQL, MariaDB, test DSNs),
# then stops them:
# `scripts/with-services.sh build/diag/wine-run.sh build/diag/lib/Core/tests/CoreTests.exe`.
# Builds nothing; run scripts/build.sh first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
. "$here/scripts/services.sh"
[ $# -gt 0 ] || die "usage: scripts/with-services.sh COMMAND [ARGS...]"
start_test_services
status=0
"$@" || status=$?
exit "$status"
