#!/usr/bin/env bash
# Results -> Save as CSV of 100,000, 1,000,000 and 10,000,000 rows against the raw ODBC fetch of the
# same rows and each database's own command-line client writing the same statement as text (sqlite3
# -csv, psql --csv, mariadb --batch), for the 32-bit build (build/release, win32 prefix) and the
# 64-bit build (build/release64, win64 prefix) side by side; then Results -> Copy All against Save of
# the same rows from SQLite, in each build. Prints tables of medians of five runs with their least
# and greatest value, the compared commands of both builds taking turns in each run. A build this
# machine cannot run, or a row count its processes cannot hold (10,000,000 in 32 bits), is said so
# in its columns. Needs the release builds and the test services:
#   scripts/with-services.sh bash bench/export-bench.sh
# ORVID_BENCH_ROWS="100000 1000000" leaves out 10,000,000; ORVID_BENCH_DRIVERS="SQLite" keeps only
# those drivers; ORVID_BENCH_COPY_ROWS (default "100000 1000000") the Copy All counts, "" none.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/bench/builds.sh"
[ -n "${ORVID_TEST_TMP_UNIX:-}" ] || { echo "run with the test services up (scripts/with-services.sh)"; exit 1; }
rows_list="${ORVID_BENCH_ROWS:-100000 1000000 10000000}"
drivers="${ORVID_BENCH_DRIVERS:-SQLite PostgreSQL MariaDB}"
copy_rows="${ORVID_BENCH_COPY_ROWS-100000 1000000}"
program=ExportBench.exe
result="$ORVID_TEST_TMP_UNIX/export-bench.result"
group_width=73

# measure <bits> <mode> <rows> <driver>: what the child wrote; false when it failed.
measure() {
	rm -f "$result"
	in_build "$1" "$program" "$2" "$3" "$(winpath "$result")" "$4" && [ -s "$result" ] && cat "$result"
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
timed_client() { # <driver> <rows> -> seconds the client takes, its text in client.csv
	local start
	start=$(date +%s.%N)
	client "$1" "$2" >"$ORVID_TEST_TMP_UNIX/client.csv"
	calc %.3f "$(date +%s.%N) - $start"
}
# not_run <bits> <rows>: why the build has no run of the rows here (empty: it runs).
not_run() {
	if [ -n "${skip[$1]}" ]; then echo "${skip[$1]}"
	elif [ "$1" = 32 ] && rows_over_32bit "$2"; then echo "not run: a 32-bit process cannot hold $2 rows"
	fi
}
declare -A skip
for bits in 32 64; do skip[$bits]="$(why_not_run "$bits" "$program")"; done
[ -z "${skip[64]}" ] || [ -z "${skip[32]}" ] || { echo "neither build runs here: ${skip[64]}"; exit 1; }
maker=64; [ -z "${skip[64]}" ] || maker=32

printf 'Results -> Save (the CSV file once chosen) against the raw ODBC fetch and the database'"'"'s own client\n'
printf '(sqlite3 -csv, psql --csv, mariadb --batch); (int, double, varchar(20), text, timestamp) rows; both\n'
printf 'release builds. Seconds: the median of %d runs [least-greatest], the builds'"'"' raw fetch and export\n' "$RUNS"
printf 'and the client taking turns in each run. Orvid MB: the export run'"'"'s memory above its start at its\n'
printf 'peak (the execution and the writing).\n'
printf 'Machine load at the start: %s\n\n' "$(uptime | sed 's/.*load average/load average/')"
printf '%-10s %8s %7s %24s %7s  %s\n' "" "" "" "" "" "$(banner "$group_width")"
group_head() { printf '%24s %24s %6s %6s %9s' "raw s" "export s" "/raw" "/clnt" "Orvid/lim"; }
printf '%-10s %8s %7s %24s %7s  %s  %s\n' driver rows "data MB" "client s" "text MB" "$(group_head)" "$(group_head)"
for driver in $drivers; do
	for rows in $rows_list; do
		line=$(measure "$maker" make "$rows" "$driver") || { printf '%-10s %8d  the table could not be made\n' "$driver" "$rows"; continue; }
		data=${line%% *}
		declare -A why=() raw=() csv=() drv=() orvid=()
		cl=()
		for bits in 32 64; do why[$bits]="$(not_run "$bits" "$rows")"; done
		for _ in $(seq 1 "$RUNS"); do
			for bits in 32 64; do
				[ -z "${why[$bits]}" ] || continue
				if r=$(measure "$bits" raw "$rows" "$driver") && c=$(measure "$bits" csv "$rows" "$driver"); then
					read -r rs rp rb <<<"$r"; read -r cs cp cb <<<"$c"
					raw[$bits]+=" $rs"; csv[$bits]+=" $cs"
					drv[$bits]+=" $(calc %.1f "$rp - $rb")"; orvid[$bits]+=" $(calc %.1f "$cp - $cb")"
				else
					why[$bits]="a measurement failed (log: build/logs/bench-children.log)"
				fi
			done
			cl+=("$(timed_client "$driver" "$rows")")
		done
		size=$(calc %.1f "$(stat -c %s "$ORVID_TEST_TMP_UNIX/client.csv") / 1048576")
		mcl=$(median "${cl[@]}")
		groups=()
		for bits in 32 64; do
			if [ -n "${why[$bits]}" ]; then
				groups+=("$(printf '%-*s' "$group_width" "${why[$bits]}")")
				continue
			fi
			# shellcheck disable=SC2086
			{
				mr=$(median ${raw[$bits]}); mc=$(median ${csv[$bits]})
				md=$(median ${drv[$bits]}); mo=$(median ${orvid[$bits]})
				groups+=("$(printf '%24s %24s %6.2f %6.2f %9.2f' "$(figure 3 ${raw[$bits]})" "$(figure 3 ${csv[$bits]})" \
					"$(calc %.4f "$mc / $mr")" "$(calc %.4f "$mc / $mcl")" "$(calc %.4f "$mo / (2 * $data + $md)")")")
			}
		done
		printf '%-10s %8d %7s %24s %7s  %s  %s\n' "$driver" "$rows" "$data" "$(figure 3 "${cl[@]}")" "$size" "${groups[0]}" "${groups[1]}"
		unset why raw csv drv orvid
	done
done
printf '\n/raw and /clnt: export s against raw s and client s (medians); text MB: the client'"'"'s text.\n'
printf 'Orvid/lim: Orvid MB / (2 x data MB + drv MB), drv MB being what the raw fetch took above its start in\n'
printf 'the same build (medians); the same limit in both builds.\n'
printf 'Target: export s <= sqlite3 -csv s at 1,000,000 rows and more from SQLite (/clnt <= 1), the file as it\n'
printf 'always was; Orvid/lim <= 1.\n'

[ -n "$copy_rows" ] || exit 0
# Results -> Copy All against Save of the same result, each run in a process of its own.
printf '\nResults -> Copy All (the whole result as text on the clipboard) against Results -> Save;\n'
printf 'the same rows from SQLite; seconds: the median of %d runs [least-greatest], the builds'"'"' saves and\n' "$RUNS"
printf 'copies taking turns; the copy'"'"'s text and the process'"'"'s peak memory before and after the copy (MB).\n\n'
copy_width=78
printf '%9s  %s\n' "" "$(banner "$copy_width")"
copy_head() { printf '%24s %24s %8s %9s %9s' "save s" "copy s" "text MB" "peak MB" "after MB"; }
printf '%9s  %s  %s\n' rows "$(copy_head)" "$(copy_head)"
for rows in $copy_rows; do
	measure "$maker" make "$rows" SQLite >/dev/null || { printf '%9d  the table could not be made\n' "$rows"; continue; }
	declare -A why=() saves=() copies=() text=()
	for bits in 32 64; do why[$bits]="$(not_run "$bits" "$rows")"; done
	for _ in $(seq 1 "$RUNS"); do
		for bits in 32 64; do
			[ -z "${why[$bits]}" ] || continue
			if s=$(measure "$bits" csv "$rows" SQLite) && c=$(measure "$bits" copy "$rows" SQLite); then
				saves[$bits]+=" ${s%% *}"; copies[$bits]+=" ${c%% *}"; text[$bits]="${c#* }"
			else
				why[$bits]="a measurement failed (log: build/logs/bench-children.log)"
			fi
		done
	done
	groups=()
	for bits in 32 64; do
		if [ -n "${why[$bits]}" ]; then
			groups+=("$(printf '%-*s' "$copy_width" "${why[$bits]}")")
			continue
		fi
		read -r tm pb pa <<<"${text[$bits]}"
		# shellcheck disable=SC2086
		groups+=("$(printf '%24s %24s %8s %9s %9s' "$(figure 3 ${saves[$bits]})" "$(figure 3 ${copies[$bits]})" "$tm" "$pb" "$pa")")
	done
	printf '%9d  %s  %s\n' "$rows" "${groups[0]}" "${groups[1]}"
	unset why saves copies text
done
printf 'Machine load at the end: %s\n' "$(uptime | sed 's/.*load average/load average/')"
