#!/usr/bin/env bash
# Installs what the build and the tests need, creates the project-local Wine prefix and registers the
# ODBC drivers for both unixODBC and Wine. Safe to run again: it only does what is missing.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$here/scripts/common.sh"

PACKAGES_AMD64=(cmake make mingw-w64 g++-mingw-w64-i686 googletest wine wine64 fonts-wine xvfb xauth xdotool xclip imagemagick librsvg2-bin
	unixodbc libsqliteodbc sqlite3 postgresql mariadb-server mariadb-client cups printer-driver-cups-pdf poppler-utils)
# Only the i386 MariaDB driver: its amd64 package conflicts with it, and the programs are 32-bit.
PACKAGES_I386=(wine32:i386 libodbc2:i386 libodbcinst2:i386 libsqliteodbc:i386 odbc-postgresql:i386 odbc-mariadb:i386
	libcups2:i386)

missing_packages() {
	local p
	for p in "$@"; do
		dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
	done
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
	apt-get update -q >/dev/null || die "apt-get update failed: check the network and /etc/apt/sources.list"
	# shellcheck disable=SC2086
	apt-get install -y -q --no-install-recommends $missing >"$LOGDIR/apt.log" 2>&1 ||
		{ tail -20 "$LOGDIR/apt.log" >&2; die "package installation failed (log: $LOGDIR/apt.log)"; }
}

make_prefix() {
	if [ ! -f "$WINEPREFIX/system.reg" ]; then
		say "creating the Wine prefix $WINEPREFIX"
		mkdir -p "$WINEPREFIX"
		WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$LOGDIR/wineboot.log" 2>&1 ||
			{ tail -20 "$LOGDIR/wineboot.log" >&2; die "wineboot failed (log: $LOGDIR/wineboot.log)"; }
		wineserver -w
	fi
}

# Wine's own fonts (Marlett draws the caption buttons, MS Sans Serif the dialogs) go into the prefix,
# where this Wine build looks for them.
install_fonts() {
	local fonts="$WINEPREFIX/drive_c/windows/Fonts" font
	[ -d /usr/share/wine/fonts ] || return 0
	mkdir -p "$fonts"
	for font in /usr/share/wine/fonts/*.ttf; do
		[ -f "$fonts/$(basename "$font")" ] || cp "$font" "$fonts/"
	done
}

# Wine's odbccp32 lists drivers from its own registry; unixODBC reads /etc/odbcinst.ini, which Debian's
# driver packages fill in. Mirror the drivers unixODBC knows into the prefix. The stamp holds the list
# registered, so a prefix made before a driver was added gets it on the next run.
ODBC_DRIVERS=("SQLite3" "PostgreSQL Unicode" "PostgreSQL ANSI" "MariaDB Unicode")

register_drivers() {
	local stamp="$WINEPREFIX/.odbc-drivers" name
	# The MariaDB package registers its driver only when odbcinst was there before it.
	local template=/usr/share/odbc-mariadb/odbcinst.ini.template
	if ! odbcinst -q -d -n "MariaDB Unicode" >/dev/null 2>&1 && [ -f "$template" ]; then
		odbcinst -i -d -f "$template" >/dev/null 2>&1 || die "could not register the MariaDB driver with unixODBC"
	fi
	for name in "${ODBC_DRIVERS[@]}"; do
		odbcinst -q -d -n "$name" >/dev/null 2>&1 || die "unixODBC does not know the driver '$name' (reinstall its package)"
	done
	[ "$(cat "$stamp" 2>/dev/null)" = "${ODBC_DRIVERS[*]}" ] && return 0
	local regfile="$LOGDIR/odbc-drivers.reg"
	{
		printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\ODBC Drivers]\r\n'
		for name in "${ODBC_DRIVERS[@]}"; do
			printf '"%s"="Installed"\r\n' "$name"
		done
		for name in "${ODBC_DRIVERS[@]}"; do
			printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\%s]\r\n"Driver"="%s"\r\n' "$name" "$name"
		done
	} >"$regfile"
	wine regedit /S "$(winepath -w "$regfile" 2>/dev/null)" >"$LOGDIR/regedit.log" 2>&1 ||
		die "registering the ODBC drivers in the Wine prefix failed (log: $LOGDIR/regedit.log)"
	wineserver -w
	printf '%s' "${ODBC_DRIVERS[*]}" >"$stamp"
}

install_packages
make_prefix
install_fonts
register_drivers
say "setup complete"
