#!/usr/bin/env bash
# The main job: installs what is missing, builds, prepares the demo SQLite database with a ready saved
# connection beside the program, and starts Orvid on the user's display (or on a private Xvfb when
# there is none, taking a screenshot).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
. "$here/scripts/services.sh"

"$here/scripts/setup.sh"
ORVID_BUILDS=release "$here/scripts/build.sh"

program_dir="$BUILD_DIR/release/Orvid"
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

if [ ! -f "$program_dir/Orvid.exe" ]; then
  say "Orvid.exe is not built yet: the libraries are built and the demo data is ready; nothing to start."
  exit 0
fi

trap stop_services EXIT
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  say "no DISPLAY: Orvid runs on a private Xvfb $DISPLAY; a screenshot goes to $BUILD_DIR/orvid.png"
  ( sleep 5; import -display "$DISPLAY" -window root "$BUILD_DIR/orvid.png" 2>/dev/null || true ) &
fi
start_wineserver
say "starting Orvid"
wine "$program_dir/Orvid.exe"
