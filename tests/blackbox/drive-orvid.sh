#!/usr/bin/env bash
# The shipped program driven as a person drives it: the release Orvid.exe in a folder of its own
# with an Orvid.ini holding two saved connections, Shop (a SQLite database made here) and Test PG
# (the test PostgreSQL server through its DSN, with a login), started on the test display and used
# only with keys and clicks (xdotool); what it shows is read from its window captions, the
# clipboard, the files it saves and its settings file. Every dialog is photographed into the output
# folder; a failing step names the picture to look at.
#
# The steps: the connection dialogs and the editor's Ctrl+A (here), a query file and its result as
# CSV and as copied text (query-files.sh), the database's tables and a table's columns
# (catalogue.sh), the PostgreSQL login and a cancelled statement (postgres.sh), a MariaDB
# connection made from its driver's name and a non-Latin result saved as CSV (mariadb.sh), the
# statement history searched and pasted from (history.sh), then the end: the settings kept, a start without data sources, and no trace of the typed passwords in
# any file left behind.
#
# Needs the test services (display, wineserver, test DSNs, PostgreSQL, MariaDB) and the release build:
#   ORVID_BUILDS=release scripts/build.sh && scripts/with-services.sh tests/blackbox/drive-orvid.sh
# Skipped (exit 77) without them. Keys go to the window that has the display's focus, so nothing
# else may run on the display meanwhile (ctest runs it alone).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}"
. "$here/scripts/wine-arch.sh"
exe="${ORVID_BLACKBOX_EXE:-$BUILD_DIR/release$ORVID_SUFFIX/Orvid/Orvid.exe}"
out="${ORVID_BLACKBOX_OUT:-$BUILD_DIR/blackbox}"	# pictures, the program's folder, logs
program="$out/program"

. "$here/tests/blackbox/lib.sh"

[ -n "${DISPLAY:-}" ] || skip "no display (run under scripts/with-services.sh)"
[ -f "$exe" ] || skip "no release build at $exe (ORVID_BUILDS=release scripts/build.sh)"
for tool in wine xdotool xclip import convert identify sqlite3 mariadb python3; do
	command -v "$tool" >/dev/null || skip "$tool is not installed (run scripts/setup.sh)"
done
[ -n "${ORVID_TEST_PG_PASSWORD:-}" ] && [ -f "${ODBCINI:-}" ] && grep -q '^\[OrvidTestPG\]' "$ODBCINI" ||
	skip "no test PostgreSQL server (run under scripts/with-services.sh)"
[ -n "${ORVID_TEST_MARIADB_PASSWORD:-}" ] && [ -n "${ORVID_TEST_MARIADB_SOCKET:-}" ] ||
	skip "no test MariaDB server (run under scripts/with-services.sh)"

rm -rf "$out"
mkdir -p "$program"
trap stop_orvid EXIT

# Typed into the password box once, before the right one; neither may be left in any file.
wrong_password="Wr0ng-$RANDOM-$RANDOM"

# --- The program's folder: the program, its database, its settings and its data sources --------
cp "$exe" "$program/Orvid.exe"
sqlite3 "$program/shop.db" <<'SQL'
CREATE TABLE items (id INTEGER, name TEXT, qty INTEGER);
INSERT INTO items VALUES (1, 'apple', 5), (2, 'pear', 12), (3, 'plum', 20), (4, 'fig', 7);
SQL
# A returning user's settings: the window where they left it, two connections (the SQLite driver
# takes the database file as DATABASE; Test PG asks for a login), Shop the last one.
printf '%s\r\n' "[Orvid]" "Version=1.0" "[UI]" "MainWindow=60,40,960,700" "[Main]" "ConnectionCount=2" \
	"LastConnection=0" "[Connection[0]]" "Name=Shop" "Driver=SQLite3" "Database=$program/shop.db" \
	"Security=0" "[Connection[1]]" "Name=Test PG" "DSN=OrvidTestPG" "Security=1" >"$program/Orvid.ini"
# The test data sources without their stored credentials: Test PG connects only with the login
# and the password typed into Open Database.
grep -v '^\(Username\|User\|Password\)=' "$ODBCINI" >"$out/odbc.ini"
say "program: $exe ($(date -r "$exe" '+%F %T'))"

# --- The run -----------------------------------------------------------------------------------
step "the program starts" 01-start.png
start_orvid ODBCINI="$out/odbc.ini" MYSQL_TCP_PORT="$ORVID_TEST_MARIADB_PORT"
sleep 0.7	# its first paint done
shoot "$main" 01-start.png

step "Ctrl+D opens Open Database" 02-open-database.png
keys ctrl+d
wait_window '^Open Database$'
shoot "$win" 02-open-database.png

step "Alt+M opens Manage Databases" 03-manage-databases.png
keys alt+m
wait_window '^Manage Databases$'
shoot "$win" 03-manage-databases.png

step "Alt+A adds a connection in Configure Connection" 04-configure-connection.png
keys alt+a
wait_window '^Configure Connection$'
shoot "$win" 04-configure-connection.png

step "the DSN's ... button lists the test DSNs; Enter picks the first" 05-select-dsn.png
keys alt+s Tab space
wait_window '^Select DSN$'
shoot "$win" 05-select-dsn.png
keys Return
wait_gone '^Select DSN$'
keys alt+s ctrl+c
expect_clipboard OrvidTestMariaDB

step "the Driver's ... button lists the drivers; End and Enter pick the last" 06-select-driver.png
keys alt+r Tab space
wait_window '^Select Driver$'
shoot "$win" 06-select-driver.png
keys End Return
wait_gone '^Select Driver$'
keys alt+r ctrl+c
expect_clipboard SQLite3

step "Escape twice: back in Open Database, which has the keys" 02-open-database.png
keys Escape
wait_gone '^Configure Connection$'
keys Escape
wait_gone '^Manage Databases$'
expect_focus "Open Database"

step "Enter connects to Shop" 02-open-database.png
keys Return
wait_gone '^Open Database$'
expect_title "Orvid [Shop]"
expect_main_focus

step "a query with a parameter; Ctrl+E asks for it" 07-query-parameters.png
type_text 'SELECT id, name, qty FROM items WHERE qty >= ${Least qty} ORDER BY name'
keys ctrl+e
wait_window '^Query Parameters$'
shoot "$win" 07-query-parameters.png
type_text '7'
keys Return
wait_gone '^Query Parameters$'
expect_main_focus

step "the result from qty 7 up, by name: its second row's name, copied from the cell, is pear" 08-main-result.png
shoot "$main" 08-main-result.png
# The second row's name cell (the grid's fixed font makes its rows 12 pixels high, the first at
# 96; the columns are "#", id, as wide as a 64-bit integer, and name from about 200 to 360).
copy_cell 270 108
expect_clipboard pear

step "Ctrl+A in the editor selects the whole query: what is typed next replaces it" 08b-select-all.png
keys ctrl+y
keys ctrl+a
shoot "$main" 08b-select-all.png
type_text 'SELECT name, qty FROM items ORDER BY qty DESC'
keys ctrl+a ctrl+c
expect_clipboard 'SELECT name, qty FROM items ORDER BY qty DESC'
keys ctrl+e
sleep 0.5
copy_cell 100 96
expect_clipboard plum

step "emoji, CJK and Latin cells show their glyphs in the grid and in Row Data" 08c-every-script.png
keys ctrl+y
keys ctrl+a
type_text "SELECT 'smile ' || char(128512) AS emoji, 'thumbs ' || char(128077) AS thumbs, char(20013, 25991) AS cjk, 'Latin' AS latin, 'family ' || char(128104, 8205, 128105, 8205, 128103) AS joined"
keys ctrl+e
sleep 0.5
shoot "$main" 08c-every-script.png
step "Enter on the row shows its Row Data" 08d-row-data.png
xdotool mousemove --window "$main" 100 96 click 1
sleep 0.3
keys Return
wait_window '^Row Data$'
shoot "$win" 08d-row-data.png
keys Escape
wait_gone '^Row Data$'
expect_main_focus

step "Tools, Options" 09-options.png
keys alt+t o
wait_window '^Options$'
shoot "$win" 09-options.png
keys Escape
wait_gone '^Options$'

step "Help, About Orvid" 10-about.png
keys alt+h a
wait_window '^About Orvid$'
shoot "$win" 10-about.png
keys Return
wait_gone '^About Orvid$'

. "$here/tests/blackbox/query-files.sh"
. "$here/tests/blackbox/editor.sh"
. "$here/tests/blackbox/catalogue.sh"
. "$here/tests/blackbox/postgres.sh"
. "$here/tests/blackbox/mariadb.sh"
. "$here/tests/blackbox/history.sh"

step "Database, Exit asks to save the typed query; No ends the program" 26-save-question.png
keys alt+d x
wait_box
shoot "$win" 26-save-question.png
keys n
wait_exit

step "the settings file keeps the three connections, the last one and the recent ones, and no password"
ini="$program/Orvid.ini"
for line in LastConnection=2 "1=Test MariaDB" "2=Test PG" 3=Shop Name=Shop "Name=Test PG" DSN=OrvidTestPG Security=1 \
		"Name=Test MariaDB" "Driver=MariaDB Unicode" Server=127.0.0.1 Database=orvid_test Login=orvid_test; do
	grep -qx "$line"$'\r' "$ini" || fail "no line '$line' in $ini"
done
! grep -qi 'pwd\|password' "$ini" || fail "$ini mentions a password"

# --- No data source at all: the DSN list is empty and its OK does nothing -----------------------
step "with no data sources Select DSN is empty and Enter does not close it" 27-select-dsn-empty.png
: >"$out/no-dsn.ini"
mkdir -p "$out/no-system-dsn"
start_orvid ODBCINI="$out/no-dsn.ini" ODBCSYSINI="$out/no-system-dsn"
keys alt+d m
wait_window '^Manage Databases$'
keys alt+a
wait_window '^Configure Connection$'
keys alt+s Tab space
wait_window '^Select DSN$'
shoot "$win" 27-select-dsn-empty.png
keys Return
sleep 0.5
xdotool search --onlyvisible --name '^Select DSN$' >/dev/null || fail "Enter closed the empty Select DSN"
keys Escape
wait_gone '^Select DSN$'
keys Escape
wait_gone '^Configure Connection$'
keys Escape
wait_gone '^Manage Databases$'
keys alt+d x
wait_exit

# --- What the run leaves behind ------------------------------------------------------------------
step "no typed password is in any file of the run nor in the Wine prefix's registry"
# The registry files on disk lag behind the wineserver's memory (it saves them now and then), so
# the live registry is exported too. A marker value written just before shows that the search
# sees what the export holds, and the test's own data sources that it sees a password in a file.
prefix="${WINEPREFIX:-$HOME/.wine}"
find_secret() { FIND_SECRETS="$1" python3 "$here/tests/blackbox/find_secret.py" "${@:2}"; }
# expect_found <secret> <file> <what it means when it is not found>
expect_found() {
	local status=0
	find_secret "$1" "$2" >/dev/null || status=$?
	[ "$status" = 1 ] || fail "$3"
}
marker_key='HKCU\Software\Orvid Black Box'
marker="marker-$RANDOM-$RANDOM"
wine reg add "$marker_key" /v Marker /d "$marker" /f </dev/null >>"$out/wine.log" 2>&1 ||
	fail "could not write the marker value into the registry"
wine regedit /E "$(windows_path "$out/registry.reg")" </dev/null >>"$out/wine.log" 2>&1 ||
	fail "regedit could not export the registry"
wine reg delete "$marker_key" /f </dev/null >>"$out/wine.log" 2>&1 || true
expect_found "$marker" "$out/registry.reg" "the search does not see the exported registry"
expect_found "$ORVID_TEST_PG_PASSWORD" "$ODBCINI" "the search misses the password in $ODBCINI"
verdict="$(find_secret "$ORVID_TEST_PG_PASSWORD"$'\n'"$ORVID_TEST_MARIADB_PASSWORD"$'\n'"$wrong_password" "$out" \
	"$prefix"/*.reg)" ||
	fail "$verdict"
say "$verdict"
rm -f "$out/registry.reg"

say "pictures in $out"
echo "1 passed, 0 failed"
