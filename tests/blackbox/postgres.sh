# Steps of drive-orvid.sh: the PostgreSQL connection "Test PG" (a login connection whose DSN holds
# no credentials) opened with a typed login and password, a long statement cancelled from its
# Executing dialog, and the connection still in use afterwards.
# shellcheck shell=bash

# open_test_pg <password>: Open Database, the second connection, the login and the password typed.
open_test_pg() {
	keys ctrl+d
	wait_window '^Open Database$'
	expect_focus "Open Database"
	# Shop comes first in the sorted list; Down picks Test PG, whose login fields open up.
	keys alt+d Down
	keys alt+l
	type_text orvid_test
	keys alt+p
	type_text "$1"
}

step "a wrong password: Open Database ends, a warning tells, and nothing is connected" 16-wrong-password.png
open_test_pg "$wrong_password"
shoot "$win" 16-open-database-login.png
keys Return
wait_gone '^Open Database$'
wait_box
shoot "$win" 16-wrong-password.png
[ "$(icon_colour "$out/16-wrong-password.png")" = warning ] || fail "the message box shows no warning sign"
keys Return
wait_box_gone
expect_main_focus
expect_title "Orvid [pairs.sql]"

step "the typed login and password connect to Test PG" 17-connected.png
open_test_pg "$ORVID_TEST_PG_PASSWORD"
keys Return
wait_gone '^Open Database$'
expect_title "Orvid [Test PG] - [pairs.sql]"
expect_main_focus
shoot "$main" 17-connected.png

step "SELECT pg_sleep(30): after half a second the Executing dialog shows the time going on" 18-executing.png
keys ctrl+n
expect_title "Orvid [Test PG]"
type_text 'SELECT pg_sleep(30)'
started=$SECONDS
keys ctrl+e
wait_window '^Executing$'
sleep 1
shoot "$win" 18-executing.png

step "Escape cancels: at once an information box (the cancel message) and no result" 19-cancelled.png
expect_focus "Executing"
keys Escape
wait_box 5
shoot "$win" 19-cancelled.png
took=$((SECONDS - started))
[ "$took" -lt 10 ] || fail "the statement ended after $took s: it was not cancelled"
xdotool search --onlyvisible --name '^(Executing|Cancelling)$' >/dev/null 2>&1 &&
	fail "the Executing dialog is still there beside the message box"
[ "$(icon_colour "$out/19-cancelled.png")" = information ] ||
	fail "the message box is not the information box of a cancel (an error would show a warning sign)"
keys Return
wait_box_gone
expect_main_focus
# The grid of pairs.sql's result is gone: its row's popup menu copies nothing now.
keys ctrl+r
set_clipboard "clipboard before the copy"
copy_cell 100 96
sleep 0.3
expect_clipboard "clipboard before the copy"
shoot "$main" 19-no-result.png

step "still connected and usable: SELECT 42 shows 42, copied from its cell" 20-after-cancel.png
keys ctrl+n
wait_box
keys n
wait_box_gone
expect_main_focus
type_text 'SELECT 42 AS answer'
keys ctrl+e
expect_title "Orvid [Test PG]"
sleep 0.5
shoot "$main" 20-after-cancel.png
copy_cell 100 96
expect_clipboard 42
