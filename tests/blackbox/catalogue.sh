# Steps of drive-orvid.sh, connected to Shop after query-files.sh: Tools, Tables lists the
# database's tables; Find selects one of them; Tools, Columns offers its name and lists its columns
# alone; the query file and its text stay as they were.
# shellcheck shell=bash

step "Tools, Tables: the tables of shop.db in the grid, the query file still in the caption" 15b-tables.png
keys alt+t t
sleep 0.5
expect_title "Orvid [Shop] - [pairs.sql]"
shoot "$main" 15b-tables.png
set_clipboard "clipboard before the copy"
keys alt+r a
tables="$(clipboard | tr -d '\r')"
for table in items pairs stock; do
	printf '%s\n' "$tables" | awk -F'\t' -v t="$table" '$3 == t && $4 == "TABLE" { found = 1 } END { exit !found }' ||
		fail "the table list has no line for the table $table: $tables"
done
[ "$(printf '%s\n' "$tables" | head -1 | cut -f3,4)" = "$(printf 'TABLE_NAME\tTABLE_TYPE')" ] ||
	fail "the table list's names are not SQLTables' own: $(printf '%s\n' "$tables" | head -1)"

step "Find 'stock' selects its row; Tools, Columns offers stock" 15c-columns-dialog.png
keys ctrl+F3
wait_window '^Find Value$'
type_text stock
keys Return
wait_gone '^Find Value$'
keys alt+t c
wait_window '^Columns$'
shoot "$win" 15c-columns-dialog.png
keys ctrl+c
expect_clipboard stock

step "Enter lists the columns of stock, in their order" 15d-columns.png
keys Return
wait_gone '^Columns$'
sleep 0.5
shoot "$main" 15d-columns.png
set_clipboard "clipboard before the copy"
keys alt+r a
columns="$(clipboard | tr -d '\r' | awk -F'\t' 'NR > 1 { printf "%s.%s ", $3, $4 }')"
[ "$columns" = "stock.id stock.name stock.price stock.qty stock.note " ] ||
	fail "the columns listed are '$columns', not those of stock alone"

step "Columns of a name typed over the one offered: pairs" 15d-columns.png
keys alt+t c
wait_window '^Columns$'
type_text pairs
keys Return
wait_gone '^Columns$'
sleep 0.5
set_clipboard "clipboard before the copy"
keys alt+r a
columns="$(clipboard | tr -d '\r' | awk -F'\t' 'NR > 1 { printf "%s ", $4 }')"
[ "$columns" = "pos name qty " ] || fail "the columns of pairs are listed as '$columns'"
expect_title "Orvid [Shop] - [pairs.sql]"
