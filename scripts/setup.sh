#!/usr/bin/env bash
# Installs what the build and the tests need, fetches the 64-bit ODBC drivers that Debian cannot
# install beside the 32-bit ones, creates the program's Wine prefixes (win32 and win64) and registers
# the ODBC drivers for unixODBC and for Wine. Safe to run again: it only does what is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"
. "$here/scripts/prefix.sh"

PACKAGES_AMD64=(cmake make mingw-w64 g++-mingw-w64-i686 g++-mingw-w64-x86-64 googletest wine wine64 fonts-wine
	xvfb xauth xdotool xclip imagemagick librsvg2-bin unixodbc libsqliteodbc sqlite3 postgresql mariadb-server
	mariadb-client libpq5 libmariadb3 cups printer-driver-cups-pdf poppler-utils fonts-wqy-zenhei fonts-symbola)
# Only the i386 PostgreSQL and MariaDB drivers are installed as packages: their amd64 packages
# conflict with them. The amd64 ones are unpacked into the build folder (fetch_odbc64).
PACKAGES_I386=(wine32:i386 libodbc2:i386 libodbcinst2:i386 libsqliteodbc:i386 odbc-postgresql:i386 odbc-mariadb:i386
	libcups2:i386)

missing_packages() {
	local p
	for p in "$@"; do
		dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
	done
}

APT_UPDATED=""
apt_update() {
	[ -n "$APT_UPDATED" ] && return 0
	apt-get update -q >/dev/null || die "apt-get update failed: check the network and /etc/apt/sources.list"
	APT_UPDATED=1
}

install_packages() {
	local missing
	missing=$(missing_packages "${PACKAGES_AMD64[@]}" "${PACKAGES_I386[@]}")
	[ -z "$missing" ] && return 0
	[ "$(id -u)" = 0 ] || die "packages missing ($missing) and not root: run this script as root"
	say "installing packages: $(echo $missing)"
	if ! dpkg --print-foreign-architectures | grep -qx i386; then
		dpkg --add-architecture i386
	fi
	export DEBIAN_FRONTEND=noninteractive
	apt_update
	# shellcheck disable=SC2086
	apt-get install -y -q --no-install-recommends $missing >"$LOGDIR/apt.log" 2>&1 ||
		{ tail -20 "$LOGDIR/apt.log" >&2; die "package installation failed (log: $LOGDIR/apt.log)"; }
}

# The amd64 PostgreSQL and MariaDB drivers, unpacked from Debian's packages into build/odbc64 (the
# libraries they need come with the servers' clients), and an odbcinst.ini there that names every
# driver by its full path, for the 64-bit unixODBC that the 64-bit programs reach (ODBCSYSINI).
ODBC64_LIB_DIR=usr/lib/x86_64-linux-gnu/odbc
fetch_odbc64() {
	local dir="$BUILD_DIR/odbc64" lib="$BUILD_DIR/odbc64/$ODBC64_LIB_DIR" debs="$BUILD_DIR/odbc64/debs" deb
	if [ ! -f "$lib/psqlodbcw.so" ] || [ ! -f "$lib/libmaodbc.so" ]; then
		say "fetching the 64-bit PostgreSQL and MariaDB ODBC drivers into $dir"
		rm -rf "$debs"
		mkdir -p "$debs"
		# apt's download user must be able to write there; a root-only folder only earns a warning.
		chmod 0777 "$debs"
		if ! (cd "$debs" && apt-get download odbc-postgresql:amd64 odbc-mariadb:amd64) >"$LOGDIR/odbc64.log" 2>&1; then
			apt_update
			(cd "$debs" && apt-get download odbc-postgresql:amd64 odbc-mariadb:amd64) >"$LOGDIR/odbc64.log" 2>&1 ||
				{ tail -5 "$LOGDIR/odbc64.log" >&2; die "could not download the 64-bit ODBC drivers (log: $LOGDIR/odbc64.log)"; }
		fi
		for deb in "$debs"/*.deb; do
			dpkg-deb -x "$deb" "$dir" || die "could not unpack $deb"
		done
	fi
	[ -f /usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so ] ||
		die "the 64-bit SQLite ODBC driver is missing (reinstall libsqliteodbc)"
	local ini="$dir/odbcinst.ini.new"
	printf '%s\n' "[SQLite3]" "Description=SQLite3 ODBC Driver" \
		"Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so" "" \
		"[PostgreSQL Unicode]" "Description=PostgreSQL ODBC driver (Unicode version)" "Driver=$lib/psqlodbcw.so" "" \
		"[PostgreSQL ANSI]" "Description=PostgreSQL ODBC driver (ANSI version)" "Driver=$lib/psqlodbca.so" "" \
		"[MariaDB Unicode]" "Description=MariaDB Connector/ODBC(Unicode)" "Driver=$lib/libmaodbc.so" "Threading=0" \
		>"$ini"
	mv "$ini" "$dir/odbcinst.ini"
}

# The MariaDB package registers its driver with the system's unixODBC only when odbcinst was there
# before it.
register_system_drivers() {
	local template=/usr/share/odbc-mariadb/odbcinst.ini.template name
	if ! odbcinst -q -d -n "MariaDB Unicode" >/dev/null 2>&1 && [ -f "$template" ]; then
		odbcinst -i -d -f "$template" >/dev/null 2>&1 || die "could not register the MariaDB driver with unixODBC"
	fi
	for name in "${ODBC_DRIVERS[@]}"; do
		odbcinst -q -d -n "$name" >/dev/null 2>&1 || die "unixODBC does not know the driver '$name' (reinstall its package)"
	done
}

install_packages
fetch_odbc64
register_system_drivers
if [ -n "${WINEPREFIX_OVERRIDE:-}" ]; then
	# One prefix of a caller's own (of the word size ORVID_BITS names).
	use_wine "$ORVID_BITS"
	prepare_prefix
else
	for bits in $(runnable_bits); do
		use_wine "$bits" "${ORVID_PREFIX_KIND:-program}"
		prepare_prefix
	done
fi
machine_runs_32bit || say "this machine's kernel cannot run 32-bit programs: 32-bit programs are built here, not run"
say "setup complete"
