# Steps of drive-orvid.sh, connected to Shop: a query file opened and run, its result saved as CSV
# and compared with what sqlite3 makes of the same statement, and copied whole (Copy All) as a
# spreadsheet reads it; a table of awkward texts run through Execute File and saved, checked byte
# for byte and read back.
# shellcheck shell=bash

files="$out/files"
mkdir -p "$files"

sqlite3 "$program/shop.db" <<'SQL'
CREATE TABLE stock (id INTEGER, name TEXT, price REAL, qty INTEGER, note TEXT);
INSERT INTO stock VALUES
	(1, 'Crème brûlée', 4.5, 12, 'dessert, chilled'),
	(2, 'Smørbrød', 0.1, 3, 'say "hi"'),
	(3, 'Łódź pierogi', 2.0 / 3, NULL, NULL),
	(4, '東京 tea', 7.25, 40, 'green'),
	(5, 'Ölfass', 1e20, 1, 'it''s big');
CREATE TABLE pairs (pos INTEGER, name TEXT, qty INTEGER);
INSERT INTO pairs VALUES
	(1, 'apple', 3), (2, 'a,b', NULL), (3, 'say "hi"', 1),
	(4, 'two' || char(13, 10) || 'lines', 2), (5, 'line' || char(10) || 'feed', 4);
SQL

# The query file as an editor on another system leaves it: UTF-8 with a byte-order mark, CR LF,
# non-Latin text in a comment, in the result and in the condition (which drops one row only
# when the text arrives as written).
{
	printf '\xef\xbb\xbf'
	sed 's/$/\r/' <<'SQL'
-- Stock: prices, totals and labels (Übersicht, товары)
SELECT id, name, price, qty, price * qty AS total, note,
       'Ωμέγα № ' || name AS label
FROM stock
WHERE name <> '東京 tea'
ORDER BY id
SQL
} >"$files/report.sql"
printf '%s\r\n' "SELECT name, qty FROM pairs ORDER BY pos" >"$files/pairs.sql"

step "Ctrl+O asks to save the typed query first; No goes on to the file dialog" 11-save-first.png
keys ctrl+o
wait_box
shoot "$win" 11-save-first.png
keys n
wait_box_gone

step "the query file typed into Open is loaded: its name in the caption, its text in the editor" 12-query-file.png
choose_file Open "$files/report.sql"
expect_title "Orvid [Shop] - [report.sql]"
shoot "$main" 12-query-file.png

step "Ctrl+E runs it" 13-report-result.png
keys ctrl+e
sleep 0.5
shoot "$main" 13-report-result.png
# The first row's name (the columns are "#", id, as wide as a 64-bit integer, and name).
copy_cell 270 96
expect_clipboard "Crème brûlée"

step "Results, Save into report.csv: the same rows as sqlite3 -csv of the statement" 14-save-csv.png
keys alt+r s
wait_window '^Save As$'
shoot "$win" 14-save-csv.png
choose_file "Save As" "$files/report.csv"
wait_file "$files/report.csv"
# sqlite3 reads the statement without its byte-order mark and writes nulls as the program does.
tail -c +4 "$files/report.sql" |
	sqlite3 -init /dev/null -batch -csv -noheader -nullvalue '(null)' "$program/shop.db" \
	>"$files/report-sqlite3.csv" 2>"$files/sqlite3.log" ||
	fail "sqlite3 could not run the statement: $(cat "$files/sqlite3.log")"
verdict="$(python3 "$here/tests/blackbox/csv_check.py" same "$files/report.csv" "$files/report-sqlite3.csv")" ||
	fail "report.csv differs from sqlite3's $files/report-sqlite3.csv: $verdict"
say "report.csv: $verdict, as sqlite3 wrote them"

step "Results, Copy All: the names, then report.csv's fields, tab-separated, as a spreadsheet reads a paste" 14b-copy-all.png
set_clipboard "clipboard before the copy"
keys alt+r a
sleep 0.5
shoot "$main" 14b-copy-all.png
clipboard >"$files/report-copied.txt"
verdict="$(python3 "$here/tests/blackbox/csv_check.py" copied "$files/report-copied.txt" "$files/report.csv" \
	id,name,price,qty,total,note,label)" ||
	fail "the copied text is not report.csv's result with its names: $verdict (text in $files/report-copied.txt)"
say "Copy All: $verdict"

step "Ctrl+F runs pairs.sql at once: texts with commas, quotes and line breaks, and a null" 15-pairs-result.png
keys ctrl+f
choose_file Open "$files/pairs.sql"
expect_title "Orvid [Shop] - [pairs.sql]"
sleep 0.5
shoot "$main" 15-pairs-result.png
copy_cell 100 108
expect_clipboard "a,b"

step "Results, Save into pairs.csv: quoted where needed, byte for byte, and read back the same" 15-pairs-result.png
keys alt+r s
choose_file "Save As" "$files/pairs.csv"
wait_file "$files/pairs.csv"
verdict="$(python3 "$here/tests/blackbox/csv_check.py" pairs "$files/pairs.csv")" ||
	fail "pairs.csv is not what it should be: $verdict"
say "pairs.csv: $verdict"
