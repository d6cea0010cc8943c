# Steps of drive-orvid.sh: a MariaDB connection "Test MariaDB" made in Configure Connection from the
# driver's name, a server and a database, with a login; opened with the login and the password
# typed into Open Database; a query of non-Latin names and its result saved as CSV, checked byte
# for byte against what the server holds. (The program runs with MYSQL_TCP_PORT, the MariaDB
# client's default port, set to the test server's: a saved connection has no port of its own.)
# shellcheck shell=bash

maria_client() {
	mariadb --no-defaults --socket="$ORVID_TEST_MARIADB_SOCKET" -u root --default-character-set=utf8mb4 orvid_test "$@"
}
maria_client <<'SQL' || fail "could not make the places table on the MariaDB test server"
DROP TABLE IF EXISTS bb_places;
CREATE TABLE bb_places (id INT PRIMARY KEY, name VARCHAR(40), place VARCHAR(40)) CHARACTER SET utf8mb4;
INSERT INTO bb_places VALUES
	(1, 'Zoë', 'Ærøskøbing'), (2, 'Ελληνικά', 'Αθήνα'), (3, '日本語', '東京'), (4, 'Øre', NULL);
SQL
places_query='SELECT name, place, id FROM bb_places ORDER BY id'

step "Open Database, Manage Databases, Add: Configure Connection for a new connection" 21-configure-mariadb.png
keys ctrl+d
wait_window '^Open Database$'
keys alt+m
wait_window '^Manage Databases$'
keys alt+a
wait_window '^Configure Connection$'
keys alt+n
type_text "Test MariaDB"

step "the Driver's ... button: MariaDB Unicode comes first in Select Driver; Enter picks it" 21-select-driver-mariadb.png
keys alt+r Tab space
wait_window '^Select Driver$'
shoot "$win" 21-select-driver-mariadb.png
keys Home Return
wait_gone '^Select Driver$'
keys alt+r ctrl+c
expect_clipboard "MariaDB Unicode"

step "Server, Database, Security Login and the login name" 21-configure-mariadb.png
keys alt+v
type_text 127.0.0.1
keys alt+d
type_text orvid_test
keys alt+c Down
keys alt+l
type_text orvid_test
wait_window '^Configure Connection$'
shoot "$win" 21-configure-mariadb.png

step "Enter keeps it: Manage Databases lists it with its driver, server and database" 22-manage-databases-mariadb.png
keys Return
wait_gone '^Configure Connection$'
wait_window '^Manage Databases$'
expect_active "$win" "Manage Databases"
shoot "$win" 22-manage-databases-mariadb.png
keys Return
wait_gone '^Manage Databases$'

step "Open Database: Test MariaDB (after Shop), the login and the password typed" 23-open-database-mariadb.png
wait_window '^Open Database$'
expect_active "$win" "Open Database"
keys alt+d Home Down
keys alt+l
type_text orvid_test
keys alt+p
type_text "$ORVID_TEST_MARIADB_PASSWORD"
shoot "$win" 23-open-database-mariadb.png

step "Enter connects to the MariaDB server" 24-mariadb-result.png
keys Return
wait_gone '^Open Database$'
expect_title "Orvid [Test MariaDB]"
expect_main_focus

step "a new query of the places: the names as the server holds them" 24-mariadb-result.png
keys ctrl+n
wait_box
keys n
wait_box_gone
expect_main_focus
type_text "$places_query"
keys ctrl+e
sleep 0.5
shoot "$main" 24-mariadb-result.png
# The second and third rows' names (the first column after "#"). With no CJK font on the machine
# Wine draws the third as boxes; the value is whole.
copy_cell 100 108
expect_clipboard "Ελληνικά"
copy_cell 100 120
expect_clipboard "日本語"

step "Results, Save into places.csv: byte for byte the rows the server holds" 25-save-places.png
keys alt+r s
wait_window '^Save As$'
shoot "$win" 25-save-places.png
choose_file "Save As" "$files/places.csv"
wait_file "$files/places.csv"
maria_client --batch --skip-column-names -e "$places_query" >"$files/places-server.tsv" 2>"$files/mariadb.log" ||
	fail "the mariadb client could not run the statement: $(cat "$files/mariadb.log")"
verdict="$(python3 "$here/tests/blackbox/csv_check.py" server "$files/places.csv" "$files/places-server.tsv")" ||
	fail "places.csv differs from what the server holds ($files/places-server.tsv): $verdict"
say "places.csv: $verdict"
