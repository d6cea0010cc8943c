#!/usr/bin/env bash
# Results -> Save as CSV of 100,000 and 1,000,000 rows against the raw ODBC fetch of the same rows
# and sqlite3 -csv of the same statement (which runs the query and writes the file); prints a table
# of medians of five runs with their least and greatest value, the three taking turns in each run.
# Needs the release build and the test services:
#   scripts/with-services.sh bash bench/export-bench.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}/release"
exe="$build/bench/ExportBench.exe"
runs=5
[ -f "$exe" ] || { echo "build the release configuration first (scripts/build.sh)"; exit 1; }
[ -n "${ORVID_TEST_TMP_UNIX:-}" ] || { echo "run with the test services up (scripts/with-services.sh)"; exit 1; }

result="$ORVID_TEST_TMP_UNIX/export-bench.result"
measure() { # <mode> <rows> -> the first number the mode wrote
	rm -f "$result"
	"$build/wine-run.sh" "$exe" "$1" "$2" "Z:${result//\//\\}" >/dev/null
	cut -d' ' -f1 "$result"
}
sqlite3_csv() { # <rows> -> seconds sqlite3 -csv takes to run the statement and write the file
	local start
	start=$(date +%s.%N)
	sqlite3 -csv "$ORVID_TEST_TMP_UNIX/bench-$1.db" "SELECT id, amount, name, note, made FROM bench_$1" \
		>"$ORVID_TEST_TMP_UNIX/sqlite3.csv"
	awk "BEGIN{print $(date +%s.%N) - $start}"
}
median() { # <numbers...> -> the median
	printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
figure() { # <numbers...> -> "median [least-greatest]"
	local sorted
	sorted=$(printf '%s\n' "$@" | sort -g)
	printf '%.3f [%.3f-%.3f]' "$(median "$@")" "$(head -1 <<<"$sorted")" "$(tail -1 <<<"$sorted")"
}

printf 'Results -> Save (the CSV file once chosen) against the raw ODBC fetch and sqlite3 -csv;\n'
printf '(int, double, varchar(20), text, timestamp) rows from SQLite; seconds: the median of %d runs\n' "$runs"
printf '[least-greatest], the three taking turns in each run.\n\n'
printf '%9s %8s %22s %22s %22s %6s %6s %7s\n' rows "data MB" "raw s" "export s" "sqlite3 s" "/raw" "/sql3" "CSV MB"
for rows in 100000 1000000; do
	data=$(measure make "$rows")
	raw=(); csv=(); sq=()
	for _ in $(seq 1 "$runs"); do
		raw+=("$(measure raw "$rows")")
		csv+=("$(measure csv "$rows")")
		sq+=("$(sqlite3_csv "$rows")")
	done
	size=$(awk "BEGIN{printf \"%.1f\", $(stat -c %s "$ORVID_TEST_TMP_UNIX/sqlite3.csv") / 1048576}")
	mraw=$(median "${raw[@]}"); mcsv=$(median "${csv[@]}"); msq=$(median "${sq[@]}")
	printf '%9d %8s %22s %22s %22s %6.2f %6.2f %7s\n' "$rows" "$data" "$(figure "${raw[@]}")" \
		"$(figure "${csv[@]}")" "$(figure "${sq[@]}")" "$(awk "BEGIN{print $mcsv / $mraw}")" \
		"$(awk "BEGIN{print $mcsv / $msq}")" "$size"
done
printf '\n/raw and /sql3: export s against raw s and sqlite3 s (medians).\n'
printf 'Target: export s <= sqlite3 s at 1,000,000 rows (/sql3 <= 1), the file as it always was.\n'
