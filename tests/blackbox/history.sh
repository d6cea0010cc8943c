# Steps of drive-orvid.sh, connected to Test MariaDB after mariadb.sh with the places query typed:
# Tools, History (Ctrl+H) lists what ran on this connection; with every connection and a word typed
# it finds the table list run on Shop; Enter puts it after the typed query as a paste, which one
# Undo takes back; the history file is beside Orvid.ini (and the search for passwords reads it).
# shellcheck shell=bash

step "Ctrl+H: the History of this connection, the places query first" 25b-history.png
keys ctrl+h
wait_window '^History$'
shoot "$win" 25b-history.png

step "every connection, and 'tables' typed: the table list run on Shop" 25c-history-search.png
keys alt+t
keys alt+s
type_text "tables"
sleep 0.3
shoot "$win" 25c-history-search.png

step "Enter pastes it after the query and closes the dialog; Undo takes it back"
keys Return
wait_gone '^History$'
expect_main_focus
set_clipboard "clipboard before the copy"
keys ctrl+a ctrl+c
query="$(clipboard | tr -d '\r')"
[ "$query" = "$places_query-- Tools > Tables" ] || fail "the editor holds '$query' after the paste"
keys ctrl+z
set_clipboard "clipboard before the copy"
keys ctrl+a ctrl+c
query="$(clipboard | tr -d '\r')"
[ "$query" = "$places_query" ] || fail "the editor holds '$query' after Undo"
keys End

step "the history file is beside Orvid.ini and holds the statements whole"
[ -s "$program/Orvid.history" ] || fail "no history beside Orvid.ini in $program"
grep -qa -- "-- Tools > Tables" "$program/Orvid.history" || fail "the history does not hold the table list"
