#!/usr/bin/env bash
# The long soak of the release program: 500 rounds of a day's use on every engine of the test
# services (connect, a query with a parameter, 100,000 rows, Find, Row Data, a CSV file, a cancelled
# statement, a failing statement, disconnect), every result checked, and the table of what the
# process holds after each round (handles, GDI and USER objects, working set, private memory);
# it ends with the verdict whether the counts stayed flat after the first ten rounds.
#   ORVID_BUILDS=release64 scripts/build.sh && scripts/with-services.sh bash bench/soak.sh [ROUNDS [WARMUP]]
# (the 32-bit build: ORVID_BUILDS=release and ORVID_BITS=32, where the machine runs 32-bit programs)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec bash "$here/tests/soak/soak.sh" "${1:-500}" "${2:-10}"
