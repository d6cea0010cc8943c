#!/usr/bin/env bash
# The main job: installs what is missing, builds, prepares the demo SQLite database with a ready saved
# connection beside the program, and starts the 64-bit Orvid (what a user of 64-bit Windows installs)
# on the user's display, or on a private Xvfb when there is none, taking a screenshot.
# ORVID_BITS=32 starts the 32-bit Orvid instead, where the machine runs 32-bit programs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bits="${ORVID_BITS:-64}"
. "$here/scripts/common.sh"
. "$here/scripts/prefix.sh"
. "$here/scripts/services.sh"
[ "$bits" = 32 ] || [ "$bits" = 64 ] || die "ORVID_BITS is 32 or 64, not '$bits'"

"$here/scripts/setup.sh"
use_wine "$bits"
if [ "$bits" = 32 ] && ! machine_runs_32bit; then
	die "this machine's kernel cannot run 32-bit programs; start the 64-bit Orvid (without ORVID_BITS=32)"
fi
ORVID_BUILDS="release$ORVID_SUFFIX" "$here/scripts/build.sh"

program_dir="$BUILD_DIR/release$ORVID_SUFFIX/Orvid"
demo_dir="$BUILD_DIR/demo"
mkdir -p "$program_dir" "$demo_dir"

# The demo database, made afresh so it always matches demo/demo.sql.
rm -f "$demo_dir/demo.db"
sqlite3 "$demo_dir/demo.db" <"$here/demo/demo.sql" || die "could not create the demo database from demo/demo.sql"
rm -rf "$demo_dir/scripts"; cp -r "$here/demo/scripts" "$demo_dir/scripts"

# The DSN the saved connection names; the SQLite driver runs natively and takes the Unix path.
export ODBCINI="$demo_dir/odbc.ini"
printf '%s\n' "[OrvidDemo]" "Driver=SQLite3" "Description=Orvid demo database" \
	"Database=$demo_dir/demo.db" >"$ODBCINI"

# The program's settings file beside it, holding one saved connection (kept if the user changed it).
win_path() { printf 'Z:%s' "${1//\//\\}"; }
settings="$program_dir/Orvid.ini"
if [ ! -f "$settings" ]; then
	printf '%s\r\n' "[Orvid]" "Version=1.0" "" "[Main]" "LastConnection=0" "ConnectionCount=1" "" \
		"[Connection[0]]" "Name=Demo" "DSN=OrvidDemo" "Driver=" "Server=" "Database=" "File=" "Security=0" \
		"Login=" "Scripts=$(win_path "$demo_dir/scripts")" "" "[MRU]" "1=Demo" >"$settings"
fi
say "demo database: $demo_dir/demo.db (DSN OrvidDemo), settings: $settings"

[ -f "$program_dir/Orvid.exe" ] || die "the build did not make $program_dir/Orvid.exe"

trap stop_services EXIT
if [ -n "${DISPLAY:-}" ]; then
	# No persistent wineserver: Wine starts one for the prefix and ends it after the last program,
	# and a second run.sh shares it.
	wine_window_frames
	say "starting the $bits-bit Orvid on $DISPLAY: Database > Connect (Ctrl+D) opens the Demo connection"
	[ "$bits" = 64 ] && machine_runs_32bit &&
		say "the 32-bit Orvid: ORVID_BITS=32 bash scripts/run.sh (build/release/Orvid/Orvid.exe)"
	wine "$program_dir/Orvid.exe"
	exit 0
fi

# No display: Orvid runs on a private Xvfb, connects to the demo database, runs the Customers
# script from the Execute menu, and leaves a screenshot of what it showed before it closes.
start_xvfb
start_wineserver
shot="$BUILD_DIR/orvid.png"
say "no DISPLAY: Orvid runs on a private Xvfb $DISPLAY; the screenshot goes to $shot"
wine "$program_dir/Orvid.exe" >"$LOGDIR/orvid.log" 2>&1 &
orvid_pid=$!
wait_for_window() { # <caption regex>
	local _
	for _ in $(seq 1 30); do
		xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
		sleep 0.1
	done
	return 1
}
# Keys go to the window Wine has focused; the first ones may come before it has.
press_until() { # <key> <caption regex of the window it brings>
	local _
	for _ in 1 2 3 4 5; do
		xdotool key "$1"
		wait_for_window "$2" && return 0
	done
	return 1
}
wait_for_window '^Orvid' || die "Orvid's window did not appear (log: $LOGDIR/orvid.log)"
press_until ctrl+d '^Open Database$' || die "the Open Database dialog did not appear"
press_until Return '^Orvid \[Demo\]' || die "Orvid did not connect to the demo database"
# Execute > (Current, File..., then the scripts: Customers first).
xdotool key alt+e; sleep 0.3; xdotool key Down Down Return
sleep 2
import -window root "$shot"
say "screenshot: $shot"
# Alt+F4 until the program has gone (a key may come before Wine has focused the window), 15 s at
# most; then it is ended.
for _ in $(seq 1 30); do
	kill -0 "$orvid_pid" 2>/dev/null || break
	xdotool key alt+F4
	sleep 0.5
done
if kill -0 "$orvid_pid" 2>/dev/null; then
	say "Orvid did not close within 15 s of Alt+F4: ending it"
	kill "$orvid_pid" 2>/dev/null || true
fi
wait "$orvid_pid" 2>/dev/null || true
