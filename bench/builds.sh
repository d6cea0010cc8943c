# What the benchmark scripts that run both release builds share: each build's program run in its
# own Wine (word size, the tests' prefix, its ODBC drivers), whether it can run here, and the
# figures of five runs. Sourced after `here` is set, inside scripts/with-services.sh.
# shellcheck shell=bash
. "$here/scripts/wine-arch.sh"
BUILD_DIR="${BUILD_DIR:-$here/build}"
RUNS=5
BITS_32_NOT_RUN="not run: this machine cannot run 32-bit programs"

# build_dir <bits>: the release build of that word size.
build_dir() { if [ "$1" = 64 ]; then echo "$BUILD_DIR/release64"; else echo "$BUILD_DIR/release"; fi; }

# why_not_run <bits> <program>: empty when the build's program runs here, else why it does not.
why_not_run() {
	if [ "$1" = 32 ] && ! machine_runs_32bit; then
		echo "$BITS_32_NOT_RUN"
	elif [ ! -f "$(build_dir "$1")/bench/$2" ]; then
		echo "not run: $(basename "$(build_dir "$1")") has no bench/$2 (ORVID_BUILDS=\"release release64\" scripts/build.sh)"
	fi
}

# in_build <bits> <program> <args...>: the build's bench program, in its own Wine and the tests'
# prefix of its word size (the one scripts/with-services.sh has running). Its output goes to the
# log; its exit code is the function's.
in_build() {
	local bits="$1" program="$2"
	shift 2
	(
		. "$here/scripts/common.sh"
		use_wine "$bits" test
		"$(build_dir "$bits")/wine-run.sh" "$(build_dir "$bits")/bench/$program" "$@"
	) >>"$BUILD_DIR/logs/bench-children.log" 2>&1
}

# winpath <unix path>: the path as the programs see it (drive Z:).
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }

# rows_over_32bit <rows>: whether a 32-bit process is given no run of that many rows (see
# Bench::MAX_ROWS_32BIT in BenchSupport.hpp).
rows_over_32bit() { [ "$1" -gt 1000000 ]; }

median() { # <numbers...> -> the median
	printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END{print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'
}
figure() { # <decimals> <numbers...> -> "median [least-greatest]"
	local d="$1" sorted
	shift
	sorted=$(printf '%s\n' "$@" | sort -g)
	printf "%.${d}f [%.${d}f-%.${d}f]" "$(median "$@")" "$(head -1 <<<"$sorted")" "$(tail -1 <<<"$sorted")"
}
banner() { # <width> -> the two builds' group titles, each that wide
	local pad
	pad=$(printf '%*s' $(( ($1 - 14) / 2 )) '' | tr ' ' '-')
	printf '%-*s  %-*s' "$1" "$pad 32-bit build $pad" "$1" "$pad 64-bit build $pad"
}
calc() { awk "BEGIN{printf \"$1\", $2}"; } # <format> <expression>
