#!/usr/bin/env bash
# The soak of the release program: tests/soak/soak.sh ROUNDS WARMUP
# Prepares the program's folder (a copy of the release Orvid.exe and an Orvid.ini with one saved
# connection per engine of the test services: a SQLite database file, the test PostgreSQL and
# MariaDB servers through their DSNs with a login), then runs SoakDriver, which drives the program through the rounds,
# prints the table of what the process holds after each round and checks it. Needs the test
# services (scripts/with-services.sh) and the release build; skipped (exit 77) without them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}"
. "$here/scripts/wine-arch.sh"
rounds="${1:-20}"
warmup="${2:-5}"
exe="$BUILD_DIR/release$ORVID_SUFFIX/Orvid/Orvid.exe"
driver_dir="${ORVID_SOAK_DRIVER_DIR:-$BUILD_DIR/release$ORVID_SUFFIX/tests/soak}"

skip() { echo "skipped: $*"; exit 77; }
[ -f "$exe" ] || skip "no release build at $exe (ORVID_BUILDS=release scripts/build.sh)"
[ -f "$driver_dir/SoakDriver.exe" ] || skip "no SoakDriver.exe in $driver_dir"
[ -n "${DISPLAY:-}" ] && [ -n "${ORVID_TEST_TMP_UNIX:-}" ] && [ -n "${ORVID_TEST_PG_PASSWORD:-}" ] ||
	skip "no test services (run under scripts/with-services.sh)"

win_path() { local p="Z:$1"; echo "${p//\//\\}"; }

folder="${ORVID_SOAK_DIR:-$ORVID_TEST_TMP_UNIX/soak}"
rm -rf "$folder"
mkdir -p "$folder"
cp "$exe" "$folder/Orvid.exe"

# One saved connection per engine, in the order the driver is given the engines.
engines=(sqlite postgres)
connections=("Name=Soak SQLite" "Driver=SQLite3" "Database=$folder/soak.db" "Security=0"
	"Name=Soak PostgreSQL" "DSN=OrvidTestPG" "Security=1" "Login=orvid_test")
if [ -n "${ORVID_TEST_MARIADB_PASSWORD:-}" ]; then
	engines+=(mariadb)
	connections+=("Name=Soak MariaDB" "DSN=OrvidTestMariaDB" "Security=1" "Login=orvid_test")
fi
# ORVID_SOAK_ENGINES="sqlite mariadb" keeps only those engines, to see which one leaves something.
if [ -n "${ORVID_SOAK_ENGINES:-}" ]; then
	kept_engines=() kept_connections=()
	for i in "${!engines[@]}"; do
		case " $ORVID_SOAK_ENGINES " in
			*" ${engines[$i]} "*) kept_engines+=("${engines[$i]}"); kept_connections+=("${connections[@]:$((i * 4)):4}") ;;
		esac
	done
	[ ${#kept_engines[@]} -gt 0 ] || skip "none of ORVID_SOAK_ENGINES ($ORVID_SOAK_ENGINES) is among ${engines[*]}"
	engines=("${kept_engines[@]}") connections=("${kept_connections[@]}")
fi
{
	printf '%s\r\n' "[Orvid]" "Version=1.0" "[Main]" "ConnectionCount=${#engines[@]}" "LastConnection=0"
	for i in "${!engines[@]}"; do
		printf '%s\r\n' "[Connection[$i]]" "${connections[@]:$((i * 4)):4}"
	done
} >"$folder/Orvid.ini"
# The data sources without their stored credentials: the password typed at connect time is the one
# that counts.
grep -v '^\(Username\|User\|Password\)=' "$ODBCINI" >"$folder/odbc.ini"
export ODBCINI="$folder/odbc.ini"

"$BUILD_DIR/release$ORVID_SUFFIX/wine-run.sh" "$driver_dir/SoakDriver.exe" "$(win_path "$folder/Orvid.exe")" \
	"$(win_path "$driver_dir/SoakProbe.dll")" "$(win_path "$folder/results.csv")" "$rounds" "$warmup" "${engines[@]}"
