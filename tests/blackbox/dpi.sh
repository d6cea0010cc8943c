#!/usr/bin/env bash
# Both programs at 96 and at 144 DPI (the Wine prefix's LogPixels), on a display and a prefix of
# this run's own: at each DPI
#   - the layout test of every dialog template of both programs (each text fits its control, no
#     controls overlap) and the grid's font, column and row tests run in that prefix;
#   - the release Orvid.exe is driven with keys through every one of its dialogs and message boxes,
#     and Setup.exe of the release installation set through its own (an installation, a conflict),
#     a picture of each left in the output folder (<output>/<dpi>/), the main window with a result
#     among them;
# and at the end every dialog must be half as large again at 144 as at 96 (the programs follow the
# DPI). Look at the pictures: nothing may be cut off or drawn over.
#
# Needs the release build, the diagnostic build's test programs, Xvfb and xdotool:
#   scripts/build.sh && bash tests/blackbox/dpi.sh
# Skipped (exit 77) without them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}"
. "$here/scripts/wine-arch.sh"
release="$BUILD_DIR/release$ORVID_SUFFIX"
diag="$BUILD_DIR/diag$ORVID_SUFFIX"
root="${ORVID_DPI_OUT:-$BUILD_DIR/dpi}"
prefix="$BUILD_DIR/dpi-prefix$ORVID_SUFFIX"	# kept between runs: making it takes a while
out="$root"
program="$root/program"

. "$here/tests/blackbox/lib.sh"
say() { printf '[dpi %3ds] %s\n' "$SECONDS" "$*" >&2; }

for tool in Xvfb xdotool xclip import convert identify sqlite3 wine wineserver; do
	command -v "$tool" >/dev/null || skip "$tool is not installed (run scripts/setup.sh)"
done
for file in "$release/Orvid/Orvid.exe" "$release/setup-set$ORVID_SUFFIX/Setup.exe" "$diag/Orvid/OrvidTests.exe" \
		"$diag/Setup/SetupTests.exe"; do
	[ -f "$file" ] || skip "no $file (build both configurations: scripts/build.sh)"
done

rm -rf "$root"
mkdir -p "$root"
export WINEPREFIX="$prefix" WINEARCH="$ORVID_WINEARCH" WINEDEBUG=-all
# No Mono or Gecko installers, and no Linux menu entries made from Setup's shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

xvfb_pid=""
setup_pid=""
cleanup() {
	stop_orvid
	if [ -n "$setup_pid" ]; then kill "$setup_pid" 2>/dev/null || true; fi
	timeout 30 wineserver -k 2>/dev/null || true
	if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A display of this run's own: nothing else takes the keys, and the DPI changes nobody else's.
start_display() {
	local numfile="$root/xvfb.display" n=""
	: >"$numfile"
	Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" >"$root/xvfb.log" 2>&1 &
	xvfb_pid=$!
	for _ in $(seq 1 100); do
		n=$(sed -n '1{/^[0-9][0-9]*$/p}' "$numfile")
		[ -n "$n" ] && break
		sleep 0.1
	done
	[ -n "$n" ] || fail "Xvfb did not start (log: $root/xvfb.log)"
	export DISPLAY=":$n"
}

# The prefix as the project's set-up makes one (Wine's fonts, the ODBC drivers registered), with
# window frames drawn by Wine (there is no window manager).
make_prefix() {
	if [ ! -f "$prefix/.odbc-drivers" ]; then
		say "making the Wine prefix $prefix"
		WINEPREFIX_OVERRIDE="$prefix" bash "$here/scripts/setup.sh" >"$root/setup.log" 2>&1 ||
			fail "the prefix could not be made (log: $root/setup.log)"
	fi
	wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
}

# Every program started from now on sees the DPI.
set_dpi() {
	wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f </dev/null >/dev/null 2>&1 ||
		fail "LogPixels could not be set"
	wineserver -w
}

# size_of <window> <name>: notes the window's size for the comparison of the two DPIs.
size_of() {
	local size
	size="$(xdotool getwindowgeometry "$1" | sed -n 's/.*Geometry: \([0-9]*x[0-9]*\).*/\1/p')"
	printf '%s %s\n' "$2" "$size" >>"$out/sizes"
}

# shot_window <caption pattern> <picture> <name>: the window, its picture and its size.
shot_window() {
	wait_window "$1"
	shoot "$win" "$2"
	size_of "$win" "$3"
}

# wait_other <caption pattern>: $win becomes a window of that caption other than $main (15 s at
# most): Setup's message boxes have its window's caption.
wait_other() {
	for _ in $(seq 1 75); do
		win="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$main" | head -1 || true)"
		[ -n "$win" ] && return 0
		sleep 0.2
	done
	fail "no other window captioned /$1/ appeared"
}

# run_tests <test program> <test>...: each test case in a process of its own, as ctest runs them;
# a failure is told at the end, after the pictures.
test_faults=""
run_tests() {
	local exe="$1" test log
	shift
	mkdir -p "$out/tmp"
	for test in "$@"; do
		log="$out/$test.log"
		if ! ORVID_TEST_TMP_UNIX="$out/tmp" timeout 120 wine "$exe" --gtest_filter="$test" </dev/null >"$log" 2>&1 ||
				! grep -q '\[  PASSED  \] 1 test' "$log"; then
			test_faults+="$test at $dpi DPI: $(grep -A3 -E 'Failure' "$log" | grep -v -E 'Failure|^Failed|^--' | head -20)"$'\n'
			say "FAILED: $test at $dpi DPI (log: $log)"
		fi
	done
}

orvid_at_dpi() {
	program="$out/program"
	mkdir -p "$program" "$out/tmp"
	cp "$release/Orvid/Orvid.exe" "$release/Orvid/Orvid.mht" "$program/"
	sqlite3 "$program/shop.db" <<'SQL'
CREATE TABLE items (id INTEGER, name TEXT, price REAL, qty INTEGER, made TIMESTAMP, note TEXT);
INSERT INTO items VALUES
	(1, 'apple', 0.5, 5, '2024-02-29 13:45:00', 'crisp, red'),
	(2, 'pear', 1.25, 12, '2024-03-01 08:00:00', NULL),
	(3, 'plum', 2.0 / 3, 20, NULL, 'say "hi"'),
	(4, 'Łódź fig', 7, 7, '2024-12-24 18:30:00', '東京');
SQL
	# The window placed for the DPI: larger at 144, as the text in it is.
	local place="60,40,960,700"
	[ "$dpi" = 144 ] && place="20,20,1260,1000"
	printf '%s\r\n' "[Orvid]" "Version=1.0" "[UI]" "MainWindow=$place" "[Main]" "ConnectionCount=2" \
		"LastConnection=0" "[Connection[0]]" "Name=Shop" "Driver=SQLite3" "Database=$program/shop.db" \
		"Security=0" "[Connection[1]]" "Name=Sales server" "DSN=ShopDSN" "Security=1" "Login=clerk" \
		>"$program/Orvid.ini"
	printf '%s\n' "[ShopDSN]" "Driver=SQLite3" "Database=$program/shop.db" >"$out/odbc.ini"

	step "Orvid starts at $dpi DPI" 01-start.png
	start_orvid ODBCINI="$out/odbc.ini"
	sleep 0.7
	shoot "$main" 01-start.png

	step "Open Database, Manage Databases, Configure Connection, Select DSN, Select Driver" 02-open-database.png
	keys ctrl+d
	shot_window '^Open Database$' 02-open-database.png "Open Database"
	keys alt+m
	shot_window '^Manage Databases$' 03-manage-databases.png "Manage Databases"
	keys alt+a
	shot_window '^Configure Connection$' 04-configure-connection.png "Configure Connection"
	keys alt+s Tab space
	shot_window '^Select DSN$' 05-select-dsn.png "Select DSN"
	keys Escape
	wait_gone '^Select DSN$'
	keys alt+r Tab space
	shot_window '^Select Driver$' 06-select-driver.png "Select Driver"
	keys Escape
	wait_gone '^Select Driver$'
	keys Escape
	wait_gone '^Configure Connection$'
	keys Escape
	wait_gone '^Manage Databases$'
	# The login connection (sorted first): its login fields open up.
	keys alt+d Up
	wait_window '^Open Database$'
	shoot "$win" 07-open-database-login.png
	keys alt+d Down Return
	wait_gone '^Open Database$'
	expect_title "Orvid [Shop]"

	step "a query with a parameter: Query Parameters, then the result" 09-main-result.png
	type_text 'SELECT id, name, price, qty, made, note, price * qty AS total FROM items WHERE qty >= ${Least qty} ORDER BY id'
	keys ctrl+e
	shot_window '^Query Parameters$' 08-query-parameters.png "Query Parameters"
	type_text 1
	keys Return
	wait_gone '^Query Parameters$'
	sleep 0.7
	shoot "$main" 09-main-result.png

	step "Find Value; Row Data of the row found" 11-row-data.png
	keys ctrl+F3
	shot_window '^Find Value$' 10-find.png "Find Value"
	type_text plum
	keys Return
	wait_gone '^Find Value$'
	keys ctrl+r Return
	shot_window '^Row Data$' 11-row-data.png "Row Data"
	keys Escape
	wait_gone '^Row Data$'

	step "Tools: Options, Tables, Columns" 14-columns.png
	keys alt+t o
	shot_window '^Options$' 12-options.png "Options"
	keys Escape
	wait_gone '^Options$'
	keys alt+t t
	sleep 0.7
	shoot "$main" 13-tables.png
	keys alt+t c
	shot_window '^Columns$' 14-columns-dialog.png "Columns"
	keys Return
	wait_gone '^Columns$'
	sleep 0.7
	shoot "$main" 14-columns.png

	step "About Orvid" 15-about.png
	keys alt+h a
	shot_window '^About Orvid$' 15-about.png "About Orvid"
	keys Return
	wait_gone '^About Orvid$'

	step "a long statement: Executing, then Escape and the cancel message" 17-cancelled.png
	keys ctrl+y ctrl+a
	type_text 'WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r WHERE i < 30000000) SELECT COUNT(*) FROM r'
	keys ctrl+e
	wait_window '^Executing$'
	sleep 1
	shoot "$win" 16-executing.png
	size_of "$win" "Executing"
	keys Escape
	wait_box 10
	shoot "$win" 17-cancelled.png
	keys Return
	wait_box_gone

	step "Database, Exit asks to save the typed query; No ends Orvid" 18-save-question.png
	keys alt+d x
	wait_box
	shoot "$win" 18-save-question.png
	keys n
	wait_exit
}

setup_at_dpi() {
	local set="$out/setup-set"
	cp -r "$release/setup-set$ORVID_SUFFIX" "$set"

	run_setup() {
		( cd "$set" && exec wine Setup.exe ) >>"$out/setup.log" 2>&1 </dev/null &
		setup_pid=$!
		wait_window '^Orvid Setup$'
		main="$win"
	}
	setup_ends() {
		for _ in $(seq 1 75); do
			kill -0 "$setup_pid" 2>/dev/null || { setup_pid=""; return 0; }
			sleep 0.2
		done
		fail "Setup did not end"
	}
	install="$prefix/drive_c/Program Files/Orvid"
	rm -rf "$install"

	step "Setup at $dpi DPI: its window, About Setup, an installation and its message" 21-setup-installed.png
	run_setup
	sleep 0.7
	shoot "$main" 19-setup.png
	size_of "$main" "Orvid Setup"
	keys alt+a
	shot_window '^About Setup$' 20-setup-about.png "About Setup"
	keys Return
	wait_gone '^About Setup$'
	keys Return
	wait_other '^Orvid Setup$'
	shoot "$win" 21-setup-installed.png
	keys Return
	setup_ends

	step "Setup over a changed file: Install Conflict over Installing" 22-setup-conflict.png
	touch -d '2020-01-02 03:04:05' "$install/Orvid.mht"
	run_setup
	keys Return
	wait_window '^Install Conflict$'
	conflict="$win"
	wait_window '^Installing$'
	size_of "$win" "Installing"
	# Moved aside, the picture shows both.
	xdotool windowmove "$conflict" 10 10 2>/dev/null || true
	sleep 0.7
	import -window root "$out/22-setup-conflict.png"
	size_of "$conflict" "Install Conflict"
	keys alt+y
	wait_other '^Orvid Setup$'
	shoot "$win" 23-setup-replaced.png
	keys Return
	setup_ends
}

start_display
make_prefix
for dpi in 96 144; do
	out="$root/$dpi"
	mkdir -p "$out"
	set_dpi "$dpi"

	step "the dialog templates and the grid at $dpi DPI"
	run_tests "$diag/Orvid/OrvidTests.exe" DialogLayoutTest.EveryDialogsTextsFitTheirControlsWhichDoNotOverlap \
		GridTest.TheFontIsTheFixedFontAtTheScreensDpiAndTheRowsAsHighAsItsText \
		GridTest.ColumnsAreAsWideAsTheirTypeShowsWithinTheLimits GridTest.WhenTheLeastWidthExceedsTheGreatestTheGreatestWins
	run_tests "$diag/Setup/SetupTests.exe" DialogLayoutTest.EveryDialogsTextsFitTheirControlsWhichDoNotOverlap

	orvid_at_dpi
	setup_at_dpi
	wineserver -w
done

step "the tests at both DPIs"
[ -z "$test_faults" ] || fail "$test_faults"

step "every window is half as large again at 144 DPI as at 96"
out="$root"
faults="$(awk '
	FNR == NR { split($NF, s, "x"); $NF = ""; w[$0] = s[1]; h[$0] = s[2]; next }
	{ split($NF, s, "x"); $NF = ""; if (!($0 in w)) { print "no size at 96 DPI for " $0; next }
	  rx = s[1] / w[$0]; ry = s[2] / h[$0]
	  if (rx < 1.3 || rx > 1.7 || ry < 1.3 || ry > 1.7) printf "%s: %dx%d at 96, %dx%d at 144\n", $0, w[$0], h[$0], s[1], s[2] }
	' "$root/96/sizes" "$root/144/sizes")"
[ -z "$faults" ] || fail "windows that do not follow the DPI: $faults"
say "sizes at 96 and 144 DPI: $(paste -d' ' "$root/96/sizes" "$root/144/sizes" | awk '{ printf "%s; ", $0 }')"

say "pictures in $root/96 and $root/144"
echo "1 passed, 0 failed"
