#!/usr/bin/env bash
# Results -> Save as CSV of 100,000 and 1,000,000 rows against the raw ODBC fetch of the same rows
# and each database's own command-line client writing the same statement as text (sqlite3 -csv,
# psql --csv, mariadb --batch), in one run; prints a table; then a second table of Results -> Copy
# All against Save of the same rows from SQLite. Needs the release build and the test services:
#   scripts/with-services.sh bash bench/export-bench.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}/release"
exe="$build/bench/ExportBench.exe"
[ -f "$exe" ] || { echo "build the release configuration first (scripts/build.sh)"; exit 1; }
[ -n "${ORVID_TEST_TMP_UNIX:-}" ] || { echo "run with the test services up (scripts/with-services.sh)"; exit 1; }

result="$ORVID_TEST_TMP_UNIX/export-bench.result"
measure() { # <mode> <rows> <driver> -> the first number the mode wrote
	rm -f "$result"
	"$build/wine-run.sh" "$exe" "$1" "$2" "Z:${result//\//\\}" "$3" >/dev/null
	cut -d' ' -f1 "$result"
}
best_of() { # <runs> <mode> <rows> <driver>
	local best="" t _
	for _ in $(seq 1 "$1"); do
		t=$(measure "$2" "$3" "$4")
		if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
	done
	echo "$best"
}
# client <driver> <rows>: the database's own client writes the statement's rows as text.
client() {
	local query="SELECT id, amount, name, note, made FROM bench_$2"
	case "$1" in
		SQLite) sqlite3 -csv "$ORVID_TEST_TMP_UNIX/bench-$2.db" "$query" ;;
		PostgreSQL) psql -h "$ORVID_TEST_PG_SOCKET" -p "$ORVID_TEST_PG_PORT" -U postgres -d orvid_test -X -q --csv -t -c "$query" ;;
		MariaDB) mariadb --no-defaults --socket="$ORVID_TEST_MARIADB_SOCKET" -u root --default-character-set=utf8mb4 \
			--batch --skip-column-names orvid_test -e "$query" ;;
	esac
}

printf 'Results -> Save (the CSV file once chosen) against the raw ODBC fetch and the database'"'"'s own client\n'
printf '(sqlite3 -csv, psql --csv, mariadb --batch); (int, double, varchar(20), text, timestamp) rows;\n'
printf 'seconds, best of three.\n\n'
printf '%-10s %9s %8s %8s %9s %8s %8s %9s\n' driver rows "data MB" "raw s" "export s" ratio "client s" "CSV MB"
for driver in SQLite PostgreSQL MariaDB; do
	for rows in 100000 1000000; do
		data=$(measure make "$rows" "$driver")
		raw=$(best_of 3 raw "$rows" "$driver")
		csv=$(best_of 3 csv "$rows" "$driver")
		best=""
		for _ in 1 2 3; do
			start=$(date +%s.%N)
			client "$driver" "$rows" >"$ORVID_TEST_TMP_UNIX/client.csv"
			t=$(awk "BEGIN{print $(date +%s.%N) - $start}")
			if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
		done
		size=$(awk "BEGIN{printf \"%.1f\", $(stat -c %s "$ORVID_TEST_TMP_UNIX/client.csv") / 1048576}")
		printf '%-10s %9d %8s %8s %9s %8.2f %8.3f %9s\n' "$driver" "$rows" "$data" "$raw" "$csv" \
			"$(awk "BEGIN{print $csv / $raw}")" "$best" "$size"
	done
done
printf '\nTarget: export s <= 1.5 x raw s.\n'

# Results -> Copy All against Save of the same rows. Needs the release build and the test services:
#   scripts/with-services.sh bash bench/export-bench.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}/release"
exe="$build/bench/ExportBench.exe"
[ -f "$exe" ] || { echo "build the release configuration first (scripts/build.sh)"; exit 1; }
[ -n "${ORVID_TEST_TMP_UNIX:-}" ] || { echo "run with the test services up (scripts/with-services.sh)"; exit 1; }

result="$ORVID_TEST_TMP_UNIX/export-bench.result"
measure() { # <mode> <rows> -> the first number the mode wrote
	rm -f "$result"
	"$build/wine-run.sh" "$exe" "$1" "$2" "Z:${result//\//\\}" >/dev/null
	cut -d' ' -f1 "$result"
}
best_of() { # <runs> <mode> <rows>
	local best="" t _
	for _ in $(seq 1 "$1"); do
		t=$(measure "$2" "$3")
		if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
	done
	echo "$best"
}

printf 'Results -> Save (the CSV file once chosen) against the raw ODBC fetch and sqlite3 -csv;\n'
printf '(int, double, varchar(20), text, timestamp) rows from SQLite; seconds, best of three.\n\n'
printf '%9s %8s %8s %9s %8s %8s %9s\n' rows "data MB" "raw s" "export s" ratio "sqlite3" "CSV MB"
for rows in 100000 1000000; do
	data=$(measure make "$rows")
	raw=$(best_of 3 raw "$rows")
	csv=$(best_of 3 csv "$rows")
	db="$ORVID_TEST_TMP_UNIX/bench-$rows.db"
	best=""
	for _ in 1 2 3; do
		start=$(date +%s.%N)
		sqlite3 -csv "$db" "SELECT id, amount, name, note, made FROM bench_$rows" >"$ORVID_TEST_TMP_UNIX/sqlite3.csv"
		t=$(awk "BEGIN{print $(date +%s.%N) - $start}")
		if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
	done
	size=$(awk "BEGIN{printf \"%.1f\", $(stat -c %s "$ORVID_TEST_TMP_UNIX/sqlite3.csv") / 1048576}")
	printf '%9d %8s %8s %9s %8.2f %8.3f %9s\n' "$rows" "$data" "$raw" "$csv" "$(awk "BEGIN{print $csv / $raw}")" "$best" "$size"
done
printf '\nTarget: export s <= 1.5 x raw s.\n'

# Results -> Copy All against Save of the same result: each run in a process of its own, the two
# interleaved, five of each; the median with the least and the most.
stats() { # <numbers...> -> "median (min-max)"
	printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f (%.3f-%.3f)", v[int((NR + 1) / 2)], v[1], v[NR] }'
}
field() { cut -d' ' -f"$1" "$result"; }
printf '\nResults -> Copy All (the whole result as text on the clipboard) against Results -> Save;\n'
printf 'the same rows; seconds, median of 5 runs (least-most); the copy'"'"'s text and the process'"'"'s\n'
printf 'peak memory before and after the copy.\n\n'
printf '%9s %24s %24s %8s %9s %9s\n' rows "save s" "copy s" "text MB" "peak MB" "after MB"
for rows in 100000 1000000; do
	saves=(); copies=(); text=""; before=""; after=""
	for _ in 1 2 3 4 5; do
		saves+=("$(measure csv "$rows" SQLite)")
		copies+=("$(measure copy "$rows" SQLite)")
		text=$(field 2); before=$(field 3); after=$(field 4)
	done
	printf '%9d %24s %24s %8s %9s %9s\n' "$rows" "$(stats "${saves[@]}")" "$(stats "${copies[@]}")" "$text" "$before" "$after"
done
