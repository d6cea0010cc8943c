#!/usr/bin/env bash
# Results -> Save as CSV of 100,000 and 1,000,000 rows against the raw ODBC fetch of the same rows
# and each database's own command-line client writing the same statement as text (sqlite3 -csv,
# psql --csv, mariadb --batch); then Results -> Copy All against Save of the same rows from SQLite.
# Prints tables of medians of five runs with their least and greatest value, the compared commands
# taking turns in each run. Needs the release build and the test services:
#   scripts/with-services.sh bash bench/export-bench.sh
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$here/build}/release"
exe="$build/bench/ExportBench.exe"
runs=5
[ -f "$exe" ] || { echo "build the release configuration first (scripts/build.sh)"; exit 1; }
[ -n "${ORVID_TEST_TMP_UNIX:-}" ] || { echo "run with the test services up (scripts/with-services.sh)"; exit 1; }

result="$ORVID_TEST_TMP_UNIX/export-bench.result"
measure() { # <mode> <rows> <driver> -> the first number the mode wrote
	rm -f "$result"
	"$build/wine-run.sh" "$exe" "$1" "$2" "Z:${result//\//\\}" "$3" >/dev/null
	cut -d' ' -f1 "$result"
}
field() { cut -d' ' -f"$1" "$result"; }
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
timed_client() { # <driver> <rows> -> seconds the client takes, its text in client.csv
	local start
	start=$(date +%s.%N)
	client "$1" "$2" >"$ORVID_TEST_TMP_UNIX/client.csv"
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

printf 'Results -> Save (the CSV file once chosen) against the raw ODBC fetch and the database'"'"'s own client\n'
printf '(sqlite3 -csv, psql --csv, mariadb --batch); (int, double, varchar(20), text, timestamp) rows;\n'
printf 'seconds: the median of %d runs [least-greatest], the three taking turns in each run.\n\n' "$runs"
printf '%-10s %8s %7s %22s %22s %22s %6s %6s %7s\n' driver rows "data MB" "raw s" "export s" "client s" "/raw" "/clnt" "text MB"
for driver in SQLite PostgreSQL MariaDB; do
	for rows in 100000 1000000; do
		data=$(measure make "$rows" "$driver")
		raw=(); csv=(); cl=()
		for _ in $(seq 1 "$runs"); do
			raw+=("$(measure raw "$rows" "$driver")")
			csv+=("$(measure csv "$rows" "$driver")")
			cl+=("$(timed_client "$driver" "$rows")")
		done
		size=$(awk "BEGIN{printf \"%.1f\", $(stat -c %s "$ORVID_TEST_TMP_UNIX/client.csv") / 1048576}")
		mraw=$(median "${raw[@]}"); mcsv=$(median "${csv[@]}"); mcl=$(median "${cl[@]}")
		printf '%-10s %8d %7s %22s %22s %22s %6.2f %6.2f %7s\n' "$driver" "$rows" "$data" "$(figure "${raw[@]}")" \
			"$(figure "${csv[@]}")" "$(figure "${cl[@]}")" "$(awk "BEGIN{print $mcsv / $mraw}")" \
			"$(awk "BEGIN{print $mcsv / $mcl}")" "$size"
	done
done
printf '\n/raw and /clnt: export s against raw s and client s (medians); text MB: the client'"'"'s text.\n'
printf 'Target: export s <= sqlite3 -csv s at 1,000,000 rows from SQLite (/clnt <= 1), the file as it always was.\n'

# Results -> Copy All against Save of the same result, each run in a process of its own.
printf '\nResults -> Copy All (the whole result as text on the clipboard) against Results -> Save;\n'
printf 'the same rows from SQLite; seconds: the median of %d runs [least-greatest], taking turns; the\n' "$runs"
printf 'copy'"'"'s text and the process'"'"'s peak memory before and after the copy.\n\n'
printf '%9s %22s %22s %8s %9s %9s\n' rows "save s" "copy s" "text MB" "peak MB" "after MB"
for rows in 100000 1000000; do
	measure make "$rows" SQLite >/dev/null
	saves=(); copies=(); text=""; before=""; after=""
	for _ in $(seq 1 "$runs"); do
		saves+=("$(measure csv "$rows" SQLite)")
		copies+=("$(measure copy "$rows" SQLite)")
		text=$(field 2); before=$(field 3); after=$(field 4)
	done
	printf '%9d %22s %22s %8s %9s %9s\n' "$rows" "$(figure "${saves[@]}")" "$(figure "${copies[@]}")" "$text" "$before" "$after"
done
