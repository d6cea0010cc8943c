#!/usr/bin/env bash
# Runs one command with the test services up (display, wineservers, PostgreSQL, MariaDB, test DSNs),
# then stops them. ORVID_BITS picks the word size the command runs with (64 by default; 32 where
# the machine runs 32-bit programs):
# `scripts/with-services.sh build/diag64/wine-run.sh build/diag64/lib/Core/CoreTests.exe`.
# Builds nothing; run scripts/build.sh first.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bits="${ORVID_BITS:-64}"
. "$here/scripts/common.sh"
. "$here/scripts/prefix.sh"
. "$here/scripts/services.sh"
[ $# -gt 0 ] || die "usage: scripts/with-services.sh COMMAND [ARGS...]"
start_test_services
use_wine "$bits" test
status=0
"$@" || status=$?
exit "$status"
