#!/usr/bin/env bash
# Passes the tests: installs what is missing, builds the four builds, starts Xvfb, persistent
# wineservers, a private PostgreSQL server and a private MariaDB server, writes the test DSNs, runs
# every test on the 32-bit diagnostic build and then on the 64-bit one (each in a Wine prefix of the
# tests' own, against the same servers), and stops everything it started. Where the kernel cannot
# run 32-bit programs, only the 32-bit release build is built (not the 32-bit test programs), and the
# run says so. Arguments go to ctest (`scripts/test.sh -R Tokeniser`).
# ORVID_BUILDS names the builds (diag, release, diag64, release64): the suites of the diagnostic
# builds named run. ORVID_TARGET=<target> builds and runs only that target's tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
. "$here/scripts/prefix.sh"
. "$here/scripts/services.sh"

builds="${ORVID_BUILDS:-diag release diag64 release64}"
# The run's services are claimed before the build: two runs would build into the same folders.
trap stop_services EXIT
trap 'exit 130' INT TERM
claim_test_services

"$here/scripts/setup.sh"
runs_32bit=yes
(. "$here/scripts/wine-arch.sh"; machine_runs_32bit) || runs_32bit=""
# Where the 32-bit suite cannot run, its test programs are not built either: the 32-bit release build
# still compiles every source of the libraries and the programs with warnings on, and makes its set.
if [ -z "$runs_32bit" ] && [ -z "${ORVID_BUILDS:-}" ]; then
	builds="release diag64 release64"
fi
# The suite needs the release builds' programs and sets, not their benchmarks.
export ORVID_RELEASE_TARGETS="${ORVID_RELEASE_TARGETS-SetupSet}"
if [ -n "${ORVID_TARGET:-}" ]; then
	builds=$(printf '%s\n' $builds | grep -x 'diag\|diag64' | paste -sd' ' - || true)
	builds="${builds:-diag64}"
	ORVID_BUILDS="$builds" "$here/scripts/build.sh" --target "$ORVID_TARGET"
else
	ORVID_BUILDS="$builds" "$here/scripts/build.sh"
fi

suites=()
for bits in 32 64; do
	suffix=""; [ "$bits" = 64 ] && suffix=64
	case " $builds " in *" diag$suffix "*) ;; *) continue ;; esac
	[ "$bits" = 32 ] && [ -z "$runs_32bit" ] && continue
	suites+=("$bits")
done
if [ -z "$runs_32bit" ]; then
	say "NOTE: this machine's kernel cannot run 32-bit programs (Exec format error): the 32-bit release build is built, the 32-bit suite is not run"
fi
[ ${#suites[@]} -gt 0 ] || die "no suite to run: ORVID_BUILDS names no diagnostic build this machine can run"

start_test_services
say "Xvfb on $DISPLAY, PostgreSQL on 127.0.0.1:$PG_PORT, MariaDB on 127.0.0.1:$MARIA_PORT"

labels=()
[ -n "${ORVID_TARGET:-}" ] && labels=(-L "^${ORVID_TARGET}\$")
# As root the tests run with a CUPS printer that writes PDF files, so the print job is checked too.
printer=()
[ "$(id -u)" = 0 ] && printer=("$here/tests/print/with-printer.sh")

status=0
summaries=()
passed=0 failed=0
for bits in "${suites[@]}"; do
	use_wine "$bits" test
	log="$LOGDIR/ctest$ORVID_SUFFIX.log"
	say "the $bits-bit suite (build/diag$ORVID_SUFFIX, prefix $WINEPREFIX)"
	# In a process group of its own, recorded, so that a run after a kill of this one can end it.
	ORVID_CTEST_LOG="$log" setsid bash -c '"$@" 2>&1 | tee "$ORVID_CTEST_LOG"; exit "${PIPESTATUS[0]}"' ctest \
		"${printer[@]}" ctest --test-dir "$BUILD_DIR/diag$ORVID_SUFFIX" "${labels[@]}" -j "${ORVID_TEST_JOBS:-$(nproc)}" \
		--output-on-failure "$@" &
	CTEST_GROUP=$!
	record ctest-group "$CTEST_GROUP"
	wait "$CTEST_GROUP" || status=$?
	CTEST_GROUP=""
	summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
	summaries+=("$bits-bit: ${summary:-ctest printed no summary (log: $log)}")
	total=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)$/\2/p' <<<"$summary")
	bad=$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)$/\1/p' <<<"$summary")
	if [ -n "$total" ]; then passed=$((passed + total - bad)); failed=$((failed + bad)); else failed=$((failed + 1)); fi
done
# ctest's lists of skipped and failed tests follow its summary; the summaries close the run.
printf '%s\n' "${summaries[@]}"
echo "${passed} passed, ${failed} failed"
exit "$status"
