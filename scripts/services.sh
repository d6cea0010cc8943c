# Starts and stops what the tests and the program need: Xvfb, persistent wineservers, a private
# PostgreSQL cluster and a private MariaDB server on loopback. Sourced by test.sh, with-services.sh
# and run.sh (after common.sh and prefix.sh); every start registers its stop in stop_services, which
# the callers run from an EXIT trap, and its process in the run's state folder (claim_test_services).
# shellcheck shell=bash

XVFB_PID=""
FULL_DISK=""
READ_ONLY_DISK=""
PG_DATA=""
PG_STARTED=""
MARIA_PID=""
WINESERVERS_STARTED=()
DESKTOP_KEEPER_PIDS=()
RUN_STATE=""
PG_BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"

stop_services() {
	local pid prefix
	if [ -n "${CTEST_GROUP:-}" ]; then kill -- "-$CTEST_GROUP" 2>/dev/null || true; CTEST_GROUP=""; fi
	for pid in "${DESKTOP_KEEPER_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
	rm -f "$LOGDIR"/desktop-keeper*.fifo
	DESKTOP_KEEPER_PIDS=()
	for prefix in "${WINESERVERS_STARTED[@]}"; do WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; done
	WINESERVERS_STARTED=()
	if [ -n "$FULL_DISK" ]; then umount "$FULL_DISK" 2>/dev/null || true; FULL_DISK=""; fi
	if [ -n "$READ_ONLY_DISK" ]; then umount "$READ_ONLY_DISK" 2>/dev/null || true; READ_ONLY_DISK=""; fi
	if [ -n "$PG_STARTED" ]; then
		su postgres -s /bin/sh -c "'$PG_BIN/pg_ctl' -D '$PG_DATA' -m fast -w stop" >/dev/null 2>&1 || true
	fi
	if [ -n "$MARIA_PID" ]; then stop_pid "$MARIA_PID"; MARIA_PID=""; fi
	if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
	XVFB_PID=""; PG_STARTED=""
	if [ -n "$RUN_STATE" ]; then
		# A printer's scheduler whose script was ended before it could stop it.
		for pid in $(cat "$RUN_STATE/cupsd" 2>/dev/null); do
			tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q 'cupsd' && stop_pid "$pid"
		done
		rm -rf "$RUN_STATE"
		RUN_STATE=""
	fi
}

# The test services of one build folder belong to one run at a time: its servers' data folders,
# the tests' Wine prefixes and the build itself are the folder's. The run's state folder names its
# owner (the script's process id) and everything it starts, so that what a run that was killed
# (kill -9, a closed terminal, a CI timeout) left running is ended by the next one. A run whose
# owner still lives is another run going on now: this one stops and says so.
run_state_dir() { echo "$BUILD_DIR/.test-services"; }

# is_running_script <pid>: the process is one of this project's scripts, still running.
is_running_script() {
	[ -n "$1" ] && [ -r "/proc/$1/cmdline" ] &&
		tr '\0' ' ' <"/proc/$1/cmdline" 2>/dev/null | grep -Eq 'scripts/(test|with-services|run)\.sh|\.ci/run'
}

claim_test_services() {
	local state owner
	[ -n "$RUN_STATE" ] && return 0
	state=$(run_state_dir)
	if ! mkdir "$state" 2>/dev/null; then
		owner=$(cat "$state/owner" 2>/dev/null || true)
		if [ "$owner" != "$$" ] && is_running_script "$owner"; then
			die "another run (pid $owner: $(tr '\0' ' ' <"/proc/$owner/cmdline" | cut -c1-120)) is using the test services of $BUILD_DIR. Wait for it to end, or give this run a build folder of its own: BUILD_DIR=/some/folder $0"
		fi
		end_stale_run "$state" "$owner"
		rm -rf "$state"
		mkdir "$state" || die "could not create $state"
	fi
	echo "$$" >"$state/owner"
	RUN_STATE="$state"
	export ORVID_RUN_STATE="$state"
}

# record <name> <value>: what this run started, for the run after a kill.
record() { [ -n "$RUN_STATE" ] && printf '%s\n' "$2" >>"$RUN_STATE/$1"; return 0; }

# Ends what a killed run recorded, each only while it is still what was recorded.
end_stale_run() { # <state folder> <owner>
	local state="$1" pid prefix data
	say "ending what an earlier run (pid ${2:-unknown}) left running in $BUILD_DIR"
	for pid in $(cat "$state/ctest-group" 2>/dev/null); do kill -- "-$pid" 2>/dev/null || true; done
	for pid in $(cat "$state/keeper" 2>/dev/null); do
		tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q '^sleep ' && kill "$pid" 2>/dev/null
	done
	while read -r prefix; do
		[ -n "$prefix" ] && WINEPREFIX="$prefix" timeout 30 wineserver -k >/dev/null 2>&1
	done < <(cat "$state/wineserver" 2>/dev/null)
	for pid in $(cat "$state/xvfb" 2>/dev/null); do
		tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q '^Xvfb ' && stop_pid "$pid"
	done
	for pid in $(cat "$state/cupsd" 2>/dev/null); do
		tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q 'cupsd' && stop_pid "$pid"
	done
	while read -r data; do
		[ -n "$data" ] && [ -f "$data/postmaster.pid" ] &&
			su postgres -s /bin/sh -c "'$PG_BIN/pg_ctl' -D '$data' -m fast -w stop" >/dev/null 2>&1
	done < <(cat "$state/postgres" 2>/dev/null)
	# MariaDB: start_mariadb ends a server left on its data folder (by the pid file it wrote).
	return 0
}

# Xvfb picks a free display itself (-displayfd) and writes its number to the file: two runs that
# start at once cannot both take the display that looked free to each of them.
start_xvfb() {
	local numfile="$LOGDIR/xvfb.display" n=""
	: >"$numfile"
	Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numfile" >"$LOGDIR/xvfb.log" 2>&1 &
	XVFB_PID=$!
	record xvfb "$XVFB_PID"
	for _ in $(seq 1 100); do
		n=$(sed -n '1{/^[0-9][0-9]*$/p}' "$numfile")
		[ -n "$n" ] && break
		kill -0 "$XVFB_PID" 2>/dev/null || die "Xvfb did not start (log: $LOGDIR/xvfb.log)"
		sleep 0.1
	done
	[ -n "$n" ] || die "Xvfb did not report a display within 10 s (log: $LOGDIR/xvfb.log)"
	export DISPLAY=":$n"
}

# A persistent wineserver for the chosen prefix (use_wine). One that is already running there and
# that no run of ours recorded (a wine started by hand) is used as it is and left running.
start_wineserver() {
	local status=0
	wineserver -p || status=$?
	if [ "$status" = 0 ]; then
		WINESERVERS_STARTED+=("$WINEPREFIX")
		record wineserver "$WINEPREFIX"
	elif [ "$status" = 2 ]; then
		say "a wineserver is already running for $WINEPREFIX: using it (it is left running)"
	else
		die "wineserver would not start for $WINEPREFIX (exit code $status)"
	fi
	# The first program in a prefix starts Wine's own services, which would inherit its output pipes
	# and hold them open: start them now, with their output going nowhere.
	wine cmd /c exit </dev/null >/dev/null 2>&1 || die "wine cannot run programs in $WINEPREFIX"
	wine_window_frames
}

# On our own Xvfb there is no window manager: Wine then draws the window frames and captions itself,
# so that screenshots show them. On the user's display the window manager frames the windows.
wine_window_frames() {
	local key='HKCU\Software\Wine\X11 Driver'
	if [ -n "$XVFB_PID" ]; then
		wine reg add "$key" /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1 || true
	else
		wine reg delete "$key" /v Managed /f </dev/null >/dev/null 2>&1 || true
	fi
}

# Wine's desktop process (explorer.exe) ends a few seconds after the last program that used it, and
# the next program to need a desktop starts it again: then it inherits that program's output, and
# ctest waits for the output to close until the desktop ends, at the end of the run. A cmd.exe that
# reads from a pipe nobody writes to keeps the desktop, started with its output going nowhere, for
# the whole session; stop_services ends the writer, and with it the cmd.exe.
keep_desktop() {
	local fifo="$LOGDIR/desktop-keeper$ORVID_SUFFIX.fifo"
	rm -f "$fifo"
	mkfifo "$fifo"
	wine cmd <"$fifo" >/dev/null 2>&1 &
	sleep 2147483647 >"$fifo" &
	DESKTOP_KEEPER_PIDS+=("$!")
	record keeper "$!"
}

# stop_pid <pid>: asks the process to end, waits for it 30 s at most, then kills it.
stop_pid() {
	kill "$1" 2>/dev/null || return 0
	for _ in $(seq 1 300); do
		kill -0 "$1" 2>/dev/null || return 0
		sleep 0.1
	done
	kill -9 "$1" 2>/dev/null || true
}

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

free_port() { # [first port to try] [last port to try]
	local p
	for p in $(seq "${1:-55432}" "${2:-55532}"); do
		port_in_use "$p" || { echo "$p"; return 0; }
	done
	return 1
}

# server_folder <user> <name>: the folder for a server that runs as <user>: <name> in the build
# folder when the user can write there, otherwise (a checkout inside a private home folder, mode
# 0700) a folder of this build's own under /var/tmp. Its socket goes in it too, so the path must be
# short enough for a socket's name (at most 107 bytes).
server_folder() {
	local folder="$BUILD_DIR/$2"
	if [ "${#folder}" -le 80 ]; then
		mkdir -p "$folder"
		chown "$1" "$folder"
		if su "$1" -s /bin/sh -c "test -w '$folder'" 2>/dev/null; then
			echo "$folder"
			return 0
		fi
	fi
	folder="/var/tmp/orvid-$2-$(printf '%s' "$BUILD_DIR" | md5sum | cut -c1-12)"
	mkdir -p "$folder"
	chmod 700 "$folder"
	chown "$1" "$folder"
	echo "$folder"
}

# A cluster of our own, owned by the postgres user, listening on 127.0.0.1 only.
pg_folder() { server_folder postgres pg; }

start_postgres() {
	[ -n "$PG_BIN" ] || die "PostgreSQL is not installed (run scripts/setup.sh)"
	id postgres >/dev/null 2>&1 || die "the postgres user is missing (reinstall the postgresql package)"
	local pg
	pg=$(pg_folder)
	PG_DATA="$pg/data"
	local sock="$pg/socket"
	PG_SOCKET="$sock"
	mkdir -p "$sock"
	chown postgres "$sock"
	if [ ! -f "$PG_DATA/PG_VERSION" ]; then
		rm -rf "$PG_DATA"
		su postgres -s /bin/sh -c "'$PG_BIN/initdb' -D '$PG_DATA' -U postgres -A trust -E UTF8 --locale=C.UTF-8" \
			>"$LOGDIR/initdb.log" 2>&1 || die "initdb failed (log: $LOGDIR/initdb.log)"
	fi
	# Other checkouts' test runs pick ports the same way: one may bind the port between the check
	# and the server's start. Then the next free port is tried.
	local log="$pg/postgres.log" first=55432 lines
	while :; do
		PG_PORT=$(free_port "$first") || die "no free port between 55432 and 55532 for PostgreSQL"
		lines=$(wc -l 2>/dev/null <"$log" || echo 0)
		su postgres -s /bin/sh -c "'$PG_BIN/pg_ctl' -D '$PG_DATA' -l '$log' -w -t 30 \
				-o \"-p $PG_PORT -k $sock -c listen_addresses=127.0.0.1\" start" >/dev/null 2>&1 && break
		awk -v n="$lines" 'NR > n && /could not bind IPv4 address/ { found = 1 } END { exit !found }' "$log" ||
			die "PostgreSQL would not start on 127.0.0.1:$PG_PORT (log: $log)"
		say "port $PG_PORT was taken before PostgreSQL could bind it; trying the next one"
		first=$((PG_PORT + 1))
	done
	PG_STARTED=1
	record postgres "$PG_DATA"
	local psql=("$PG_BIN/psql" -h "$sock" -p "$PG_PORT" -U postgres -v ON_ERROR_STOP=1 -q)
	su postgres -s /bin/sh -c "$(printf '%q ' "${psql[@]}") -d postgres" >"$LOGDIR/psql.log" 2>&1 <<SQL ||
DO \$\$ BEGIN
  IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = '$PG_TEST_USER') THEN
    CREATE ROLE $PG_TEST_USER LOGIN;
  END IF;
  ALTER ROLE $PG_TEST_USER PASSWORD '$PG_TEST_PASSWORD';
END \$\$;
SELECT 'CREATE DATABASE $PG_TEST_DB OWNER $PG_TEST_USER ENCODING ''UTF8'''
  WHERE NOT EXISTS (SELECT FROM pg_database WHERE datname = '$PG_TEST_DB') \gexec
SQL
		die "could not create the test role and database (log: $LOGDIR/psql.log)"
	# Password logins over TCP for the drivers; the local socket stays trusted for this script.
	if ! grep -q '^host all all 127.0.0.1/32 md5' "$PG_DATA/pg_hba.conf"; then
		sed -i 's|^host\s\+all\s\+all\s\+127.0.0.1/32\s\+trust|host all all 127.0.0.1/32 md5|' "$PG_DATA/pg_hba.conf"
		su postgres -s /bin/sh -c "'$PG_BIN/pg_ctl' -D '$PG_DATA' reload" >/dev/null 2>&1
	fi
}

# A MariaDB server of our own (no systemd: started here, stopped by its process id), run as the
# mysql user on 127.0.0.1 only, with utf8mb4 for the server and its connections. Its data folder
# stays between runs; the test user's password is new each run.
start_mariadb() {
	command -v mariadbd >/dev/null || die "MariaDB is not installed (run scripts/setup.sh)"
	id mysql >/dev/null 2>&1 || die "the mysql user is missing (reinstall the mariadb-server package)"
	local folder
	folder=$(server_folder mysql maria)
	local data="$folder/data" log="$folder/mariadb.log" pidfile="$folder/mariadb.pid"
	MARIA_SOCKET="$folder/mariadb.sock"
	stop_stale_mariadb "$pidfile" "$data"
	if [ ! -d "$data/mysql" ]; then
		rm -rf "$data"
		mariadb-install-db --no-defaults --user=mysql --datadir="$data" --auth-root-authentication-method=socket \
			--skip-test-db >"$LOGDIR/mariadb-install-db.log" 2>&1 ||
			die "mariadb-install-db failed (log: $LOGDIR/mariadb-install-db.log)"
	fi
	# As for PostgreSQL: another run may bind the port between the check and the start.
	local first=53306 lines
	while :; do
		MARIA_PORT=$(free_port "$first" 53406) || die "no free port between 53306 and 53406 for MariaDB"
		lines=$(wc -l 2>/dev/null <"$log" || echo 0)
		# In a session of its own, so that a Ctrl+C reaches the script, which stops it in order.
		setsid mariadbd --no-defaults --user=mysql --datadir="$data" --port="$MARIA_PORT" --bind-address=127.0.0.1 \
			--socket="$MARIA_SOCKET" --pid-file="$pidfile" --log-error="$log" --skip-name-resolve \
			--character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
			--innodb-buffer-pool-size=64M --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
			</dev/null >/dev/null 2>&1 &
		MARIA_PID=$!
		record mariadb "$MARIA_PID"
		wait_for_mariadb && break
		stop_pid "$MARIA_PID"
		MARIA_PID=""
		awk -v n="$lines" 'NR > n && /Bind on TCP\/IP port|Address already in use/ { found = 1 } END { exit !found }' "$log" ||
			die "MariaDB would not start on 127.0.0.1:$MARIA_PORT (log: $log)"
		say "port $MARIA_PORT was taken before MariaDB could bind it; trying the next one"
		first=$((MARIA_PORT + 1))
	done
	mariadb --no-defaults --socket="$MARIA_SOCKET" -u root >"$LOGDIR/mariadb-setup.log" 2>&1 <<SQL ||
DELETE FROM mysql.global_priv WHERE User = '';
FLUSH PRIVILEGES;
CREATE DATABASE IF NOT EXISTS $MARIA_TEST_DB CHARACTER SET utf8mb4;
CREATE USER IF NOT EXISTS '$MARIA_TEST_USER'@'127.0.0.1' IDENTIFIED BY '$MARIA_TEST_PASSWORD';
ALTER USER '$MARIA_TEST_USER'@'127.0.0.1' IDENTIFIED BY '$MARIA_TEST_PASSWORD';
GRANT ALL PRIVILEGES ON $MARIA_TEST_DB.* TO '$MARIA_TEST_USER'@'127.0.0.1';
SQL
		die "could not create the MariaDB test user and database (log: $LOGDIR/mariadb-setup.log)"
}

# The server answers on its socket (30 s at most); false when it ended first.
wait_for_mariadb() {
	for _ in $(seq 1 300); do
		kill -0 "$MARIA_PID" 2>/dev/null || return 1
		mariadb-admin --no-defaults --socket="$MARIA_SOCKET" -u root ping >/dev/null 2>&1 && return 0
		sleep 0.1
	done
	return 1
}

# A server left running on this data folder by a run that was killed (it holds the folder's locks).
stop_stale_mariadb() { # <pid file> <data folder>
	local pid
	pid=$(cat "$1" 2>/dev/null || true)
	[ -n "$pid" ] && tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q -- "--datadir=$2 " || return 0
	say "stopping the MariaDB server (pid $pid) an earlier run left on $2"
	stop_pid "$pid"
}

# mount_small_disk <folder> <tmpfs options>: a fresh tmpfs on the folder (an old one left by a run
# that was killed goes first); fails when not root or when mounting is not allowed.
mount_small_disk() {
	mkdir -p "$1"
	mountpoint -q "$1" && umount "$1" 2>/dev/null
	[ "$(id -u)" = 0 ] && mount -t tmpfs -o "$2" tmpfs "$1" 2>/dev/null
}

# A disk that is full but for a few kilobytes (a small tmpfs, as root), for the tests of writes that
# fail half way; ORVID_TEST_FULL_UNIX names it. Without the rights to mount it the tests skip.
start_full_disk() {
	local folder="$BUILD_DIR/test-full"
	unset ORVID_TEST_FULL_UNIX
	if mount_small_disk "$folder" size=256k,mode=1777; then
		FULL_DISK="$folder"
		# Filled to about 16 KB from the end.
		head -c $((240 * 1024)) /dev/zero >"$folder/filler" 2>/dev/null || true
		export ORVID_TEST_FULL_UNIX="$folder"
	fi
}

# A SQLite database on a disk mounted read-only (as root, where file modes do not stop writes), for
# the tests of a database that cannot be written.
start_read_only_disk() {
	local folder="$BUILD_DIR/test-readonly"
	unset ORVID_TEST_READONLY_DB
	if mount_small_disk "$folder" size=1m,mode=0755; then
		READ_ONLY_DISK="$folder"
		if sqlite3 "$folder/shop.db" "CREATE TABLE items (id INTEGER, name TEXT); INSERT INTO items VALUES (1, 'kept');" \
				2>/dev/null && mount -o remount,ro "$folder" 2>/dev/null; then
			export ORVID_TEST_READONLY_DB="$folder/shop.db"
		fi
	fi
}

# Everything a test needs, for the word sizes this machine runs (runnable_bits): the display, a
# prefix of the tests' own with its wineserver and desktop for each, PostgreSQL with its test role,
# MariaDB with its test user, the test DSNs and a scratch folder, all exported to the programs
# started afterwards. The caller picks a word size with use_wine <bits> test afterwards.
start_test_services() {
	trap stop_services EXIT
	trap 'exit 130' INT TERM
	claim_test_services

	PG_TEST_USER=orvid_test
	PG_TEST_DB=orvid_test
	PG_TEST_PASSWORD="t$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
	MARIA_TEST_USER=orvid_test
	MARIA_TEST_DB=orvid_test
	MARIA_TEST_PASSWORD="m$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
	start_xvfb
	local bits
	for bits in $(runnable_bits); do
		use_wine "$bits" test
		prepare_prefix
		start_wineserver
		keep_desktop
	done
	start_postgres
	start_mariadb

	# Scratch space the tests may fill; the SQLite driver runs natively, so it needs Unix paths.
	export ORVID_TEST_TMP_UNIX="$BUILD_DIR/test-tmp"
	rm -rf "$ORVID_TEST_TMP_UNIX"; mkdir -p "$ORVID_TEST_TMP_UNIX"
	start_full_disk
	start_read_only_disk
	export ORVID_TEST_PG="DRIVER={PostgreSQL Unicode};SERVER=127.0.0.1;PORT=$PG_PORT;DATABASE=$PG_TEST_DB;UID=$PG_TEST_USER;PWD=$PG_TEST_PASSWORD;"
	export ORVID_TEST_PG_PASSWORD="$PG_TEST_PASSWORD"
	export ORVID_TEST_PG_PORT="$PG_PORT"
	# The server's socket folder: the superuser logs in through it (as this script does).
	export ORVID_TEST_PG_SOCKET="$PG_SOCKET"
	# Batches need the driver's multiple-statements flag (OPTION bit 67108864).
	export ORVID_TEST_MARIADB="DRIVER={MariaDB Unicode};SERVER=127.0.0.1;PORT=$MARIA_PORT;DATABASE=$MARIA_TEST_DB;UID=$MARIA_TEST_USER;PWD=$MARIA_TEST_PASSWORD;CHARSET=utf8mb4;OPTION=67108864;"
	export ORVID_TEST_MARIADB_PASSWORD="$MARIA_TEST_PASSWORD"
	export ORVID_TEST_MARIADB_PORT="$MARIA_PORT"
	# The server's socket: root logs in through it (as this script does).
	export ORVID_TEST_MARIADB_SOCKET="$MARIA_SOCKET"
	export ODBCINI="$BUILD_DIR/odbc.ini"
	printf '%s\n' "[OrvidTestSQLite]" "Driver=SQLite3" "Database=$ORVID_TEST_TMP_UNIX/dsn.db" "" \
		"[OrvidTestPG]" "Driver=PostgreSQL Unicode" "Servername=127.0.0.1" "Port=$PG_PORT" \
		"Database=$PG_TEST_DB" "Username=$PG_TEST_USER" "Password=$PG_TEST_PASSWORD" "" \
		"[OrvidTestMariaDB]" "Driver=MariaDB Unicode" "Server=127.0.0.1" "Port=$MARIA_PORT" \
		"Database=$MARIA_TEST_DB" "User=$MARIA_TEST_USER" "Password=$MARIA_TEST_PASSWORD" "Charset=utf8mb4" \
		"Option=67108864" >"$ODBCINI"
}
