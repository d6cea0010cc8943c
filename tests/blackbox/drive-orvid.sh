#!/usr/bin/env bash
# The shipped program driven as a person drives it: the release Orvid.exe in a folder of its own
# with an Orvid.ini holding one saved connection to a SQLite database made here, started on the
# test display and used only with keys and clicks (xdotool); what it shows is read from its window
# captions, the clipboard and its settings file. Every dialog is photographed into the output
# folder; a failing step names the picture to look at.
#
# Needs the test services (display, wineserver, test DSNs) and the release build:
#   ORVID_BUILDS=release scripts/build.sh && scripts/with-services.sh tests/blackbox/drive-orvid.sh
# Skipped (exit 77) without a display or a release build. Keys go to the window that has the
# display's focus, so nothing else may run on the display meanwhile (ctest runs it alone).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$here/build}"
exe="${ORVID_BLACKBOX_EXE:-$BUILD_DIR/release/Orvid/Orvid.exe}"
out="${ORVID_BLACKBOX_OUT:-$BUILD_DIR/blackbox}"	# pictures, the program's folder, logs

say() { printf '[drive-orvid] %s\n' "$*" >&2; }
skip() { say "skipped: $*"; exit 77; }

[ -n "${DISPLAY:-}" ] || skip "no display (run under scripts/with-services.sh)"
[ -f "$exe" ] || skip "no release build at $exe (ORVID_BUILDS=release scripts/build.sh)"
for tool in wine xdotool xclip import sqlite3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (run scripts/setup.sh)"
done

rm -rf "$out"
mkdir -p "$out/program"
program="$out/program"
orvid_pid=""
step_name="start"
step_shot=""

cleanup() {
  # The program of this run only, by the process id its window gave.
  if [ -n "$orvid_pid" ] && kill -0 "$orvid_pid" 2>/dev/null; then
    kill "$orvid_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

fail() {
  import -window root "$out/failed.png" 2>/dev/null || true
  say "FAILED at '$step_name': $*"
  if [ -n "$step_shot" ]; then
    say "look at $out/$step_shot (what the step saw) and $out/failed.png (the screen now)"
  else
    say "look at $out/failed.png (the screen now)"
  fi
  echo "0 passed, 1 failed"
  exit 1
}

# step <name> <picture>: what follows belongs to this step; a failure names its picture.
step() { step_name="$1"; step_shot="${2:-}"; say "$step_name"; }

# wait_window <pattern>: $win becomes the window whose whole caption matches, once it shows
# (15 s at most).
win=""
wait_window() {
  for _ in $(seq 1 75); do
    win="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
    [ -n "$win" ] && return 0
    sleep 0.2
  done
  fail "no window with the caption /$1/ appeared"
}

wait_gone() {
  for _ in $(seq 1 75); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  fail "the window /$1/ is still there"
}

# The picture of one window, as the step's picture.
shoot() {
  sleep 0.3
  import -window "$1" "$out/$2" || fail "no picture of window $1"
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

expect_focus() {
  local name
  name="$(xdotool getwindowfocus getwindowname 2>/dev/null || true)"
  [ "$name" = "$1" ] || fail "the keys go to '$name', not to '$1'"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

expect_clipboard() {
  local text=""
  for _ in $(seq 1 10); do
    text="$(clipboard)"
    [ "$text" = "$1" ] && return 0
    sleep 0.2
  done
  fail "the clipboard holds '$text', not '$1'"
}

# --- The program's folder: the program, its database and its settings ----------------------------
cp "$exe" "$program/Orvid.exe"
sqlite3 "$program/shop.db" <<'SQL'
CREATE TABLE items (id INTEGER, name TEXT, qty INTEGER);
INSERT INTO items VALUES (1, 'apple', 5), (2, 'pear', 12), (3, 'plum', 20), (4, 'fig', 7);
SQL
# A returning user's settings: the window where they left it, one connection (the SQLite driver
# takes the database file as DATABASE), no login.
printf '%s\r\n' "[Orvid]" "Version=1.0" "[UI]" "MainWindow=60,40,960,700" "[Main]" "ConnectionCount=1" \
  "LastConnection=0" "[Connection[0]]" "Name=Shop" "Driver=SQLite3" "Database=$program/shop.db" \
  "Security=0" >"$program/Orvid.ini"
say "program: $exe ($(date -r "$exe" '+%F %T'))"

# start_orvid [ENV=VALUE...]: started from the shell as a person starts it ("start" gives it the
# normal show command, so the stored window position applies); $main becomes its window.
main=""
start_orvid() {
  (env "$@" wine start /wait /unix "$program/Orvid.exe"; echo "$?" >"$out/exit-code") \
    >"$out/wine.log" 2>&1 </dev/null &
  wait_window '^Orvid$'
  main="$win"
  orvid_pid="$(xdotool getwindowpid "$main")"
}

wait_exit() {
  for _ in $(seq 1 75); do
    [ -f "$out/exit-code" ] && break
    sleep 0.2
  done
  [ -f "$out/exit-code" ] || fail "the program did not end"
  [ "$(cat "$out/exit-code")" = 0 ] || fail "the program ended with code $(cat "$out/exit-code")"
  rm -f "$out/exit-code"
  orvid_pid=""
}

# --- The run -----------------------------------------------------------------------------------
step "the program starts" 01-start.png
start_orvid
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
expect_clipboard OrvidTestPG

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
wait_window '^Orvid \[Shop\]$'

step "a query with a parameter; Ctrl+E asks for it" 07-query-parameters.png
xdotool type --delay 30 'SELECT id, name, qty FROM items WHERE qty >= ${Least qty} ORDER BY name'
keys ctrl+e
wait_window '^Query Parameters$'
shoot "$win" 07-query-parameters.png
xdotool type --delay 30 '7'
keys Return
wait_gone '^Query Parameters$'

step "the result from qty 7 up, by name: its second row's name, copied from the cell, is pear" 08-main-result.png
shoot "$main" 08-main-result.png
# The second row's name cell (the grid's fixed font makes its rows 12 pixels high; the columns
# are "#", id and name).
xdotool mousemove --window "$main" 170 108 click 3
sleep 0.5
keys v
expect_clipboard pear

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

step "Database, Exit asks to save the typed query; No ends the program" 11-save-question.png
keys alt+d x
wait_window '^Orvid$'
shoot "$win" 11-save-question.png
keys n
wait_exit

step "the settings file keeps the connection, the last one and the recent one, and no password"
grep -q $'^LastConnection=0\r$' "$program/Orvid.ini" || fail "LastConnection is not 0 in $program/Orvid.ini"
grep -q $'^1=Shop\r$' "$program/Orvid.ini" || fail "the recent connection Shop is not in $program/Orvid.ini"
grep -q $'^Name=Shop\r$' "$program/Orvid.ini" || fail "the connection Shop is not in $program/Orvid.ini"
! grep -qi 'pwd\|password' "$program/Orvid.ini" || fail "$program/Orvid.ini mentions a password"

# --- No data source at all: the DSN list is empty and its OK does nothing -----------------------
step "with no data sources Select DSN is empty and Enter does not close it" 12-select-dsn-empty.png
: >"$out/no-dsn.ini"
mkdir -p "$out/no-system-dsn"
start_orvid ODBCINI="$out/no-dsn.ini" ODBCSYSINI="$out/no-system-dsn"
keys alt+d m
wait_window '^Manage Databases$'
keys alt+a
wait_window '^Configure Connection$'
keys alt+s Tab space
wait_window '^Select DSN$'
shoot "$win" 12-select-dsn-empty.png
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

say "pictures in $out"
echo "1 passed, 0 failed"
