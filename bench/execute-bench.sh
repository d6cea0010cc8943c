#!/usr/bin/env bash
# ExecuteBench of the two release builds side by side: Execute -> Current until the grid shows the
# result against the raw ODBC fetch, for the 32-bit build (build/release, win32 prefix) and the 64-bit
# build (build/release64, win64 prefix). Each figure is the median of five runs [least-greatest]; in
# every run the two builds' raw and grid measurements take turns, each a process of its own (the
# build's ExecuteBench.exe child modes). A build this machine cannot run, or a row count its
# processes cannot hold (10,000,000 in 32 bits), is said so in its columns. Needs both release builds
# (ORVID_BUILDS="release release64" scripts/build.sh) and the test services:
#   scripts/with-services.sh bash bench/execute-bench.sh
# ORVID_BENCH_ROWS="10000 100000 1000000" leaves out 10,000,000 (the default runs all four counts);
# ORVID_BENCH_DRIVERS="SQLite PostgreSQL" keeps only those drivers (all three by default).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/bench/builds.sh"
[ -n "${ORVID_TEST_TMP_UNIX:-}" ] || { echo "run with the test services up (scripts/with-services.sh)"; exit 1; }
rows_list="${ORVID_BENCH_ROWS:-10000 100000 1000000 10000000}"
drivers="${ORVID_BENCH_DRIVERS:-SQLite PostgreSQL MariaDB}"
program=ExecuteBench.exe
result="$ORVID_TEST_TMP_UNIX/execute-bench.result"
group_width=83

# measure <bits> <mode> <driver> <rows>: the child's line ("seconds peak-MB start-MB"); false when it failed.
measure() {
	rm -f "$result"
	in_build "$1" "$program" "$2" "$3" "$4" "$(winpath "$result")" && [ -s "$result" ] && cat "$result"
}

declare -A skip
for bits in 32 64; do skip[$bits]="$(why_not_run "$bits" "$program")"; done
[ -z "${skip[64]}" ] || [ -z "${skip[32]}" ] || { echo "neither build runs here: ${skip[64]}"; exit 1; }
maker=64; [ -z "${skip[64]}" ] || maker=32

printf 'Execute -> Current until the grid shows the result (after one warm-up execution), against the raw\n'
printf 'ODBC fetch; (int, double, varchar(20), text, timestamp) rows; both release builds. Seconds: the\n'
printf 'median of %d runs [least-greatest], the two builds'"'"' raw and grid measurements taking turns in each\n' "$RUNS"
printf 'run, each a process of its own. Orvid MB: the grid run'"'"'s memory above its start at its peak.\n'
printf 'Machine load at the start: %s\n\n' "$(uptime | sed 's/.*load average/load average/')"
printf '%-10s %8s %7s  %s\n' "" "" "" "$(banner "$group_width")"
group_head() { printf '%24s %24s %6s %7s %8s %9s' "raw s" "grid s" "ratio" "drv MB" "Orvid MB" "Orvid/lim"; }
printf '%-10s %8s %7s  %s  %s\n' driver rows "data MB" "$(group_head)" "$(group_head)"

for driver in $drivers; do
	for rows in $rows_list; do
		line=$(measure "$maker" make "$driver" "$rows") || { printf '%-10s %8d  the table could not be made\n' "$driver" "$rows"; continue; }
		data=${line%% *}
		declare -A why=() raw=() grid=() drv=() orvid=()
		for bits in 32 64; do
			why[$bits]="${skip[$bits]}"
			if [ -z "${why[$bits]}" ] && [ "$bits" = 32 ] && rows_over_32bit "$rows"; then
				why[$bits]="not run: a 32-bit process cannot hold $rows rows"
			fi
		done
		for _ in $(seq 1 "$RUNS"); do
			for bits in 32 64; do
				[ -z "${why[$bits]}" ] || continue
				if r=$(measure "$bits" raw "$driver" "$rows") && g=$(measure "$bits" grid "$driver" "$rows"); then
					read -r rs rp rb <<<"$r"; read -r gs gp gb <<<"$g"
					raw[$bits]+=" $rs"; grid[$bits]+=" $gs"
					drv[$bits]+=" $(calc %.1f "$rp - $rb")"; orvid[$bits]+=" $(calc %.1f "$gp - $gb")"
				else
					why[$bits]="a measurement failed (log: build/logs/bench-children.log)"
				fi
			done
		done
		groups=()
		for bits in 32 64; do
			if [ -n "${why[$bits]}" ]; then
				groups+=("$(printf '%-*s' "$group_width" "${why[$bits]}")")
				continue
			fi
			# shellcheck disable=SC2086
			{
				mr=$(median ${raw[$bits]}); mg=$(median ${grid[$bits]})
				md=$(median ${drv[$bits]}); mo=$(median ${orvid[$bits]})
				groups+=("$(printf '%24s %24s %6.2f %7.1f %8.1f %9.2f' "$(figure 3 ${raw[$bits]})" "$(figure 3 ${grid[$bits]})" \
					"$(calc %.4f "$mg / $mr")" "$md" "$mo" "$(calc %.4f "$mo / (2 * $data + $md)")")")
			}
		done
		printf '%-10s %8d %7s  %s  %s\n' "$driver" "$rows" "$data" "${groups[0]}" "${groups[1]}"
		unset why raw grid drv orvid
	done
done

printf '\nratio: grid s / raw s (medians). Orvid/lim: Orvid MB / (2 x data MB + drv MB), drv MB being what\n'
printf 'the raw fetch took above its start in the same build (the driver'"'"'s own memory; MB are medians). The limit\n'
printf 'is the same in both builds: twice the values'"'"' own bytes, which do not grow with the word size, and\n'
printf 'the driver of that word size. Targets: ratio <= 1.25 at 100,000 rows and more; Orvid/lim <= 1.\n'
printf 'Machine load at the end: %s\n' "$(uptime | sed 's/.*load average/load average/')"
