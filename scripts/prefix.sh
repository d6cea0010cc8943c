# Making a Wine prefix ready for the programs: created, Wine's fonts in it, the ODBC drivers that
# unixODBC knows registered in it. Sourced after common.sh; each function works on the prefix that
# use_wine chose, and does only what is missing.
# shellcheck shell=bash

make_prefix() {
	if [ ! -f "$WINEPREFIX/system.reg" ]; then
		say "creating the Wine prefix $WINEPREFIX ($WINEARCH)"
		mkdir -p "$WINEPREFIX"
		WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$LOGDIR/wineboot$ORVID_SUFFIX.log" 2>&1 ||
			{ tail -20 "$LOGDIR/wineboot$ORVID_SUFFIX.log" >&2; die "wineboot failed (log: $LOGDIR/wineboot$ORVID_SUFFIX.log)"; }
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

# Wine's odbccp32 lists drivers from its own registry; unixODBC reads odbcinst.ini (Debian's driver
# packages fill in /etc/odbcinst.ini; the 64-bit side has build/odbc64/odbcinst.ini). Mirror the
# drivers into the prefix. The stamp holds the list registered, so a prefix made before a driver was
# added gets it on the next run.
ODBC_DRIVERS=("SQLite3" "PostgreSQL Unicode" "PostgreSQL ANSI" "MariaDB Unicode")

register_drivers() {
	local stamp="$WINEPREFIX/.odbc-drivers" name
	[ "$(cat "$stamp" 2>/dev/null)" = "${ODBC_DRIVERS[*]}" ] && return 0
	local regfile="$LOGDIR/odbc-drivers$ORVID_SUFFIX.reg"
	{
		printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\ODBC Drivers]\r\n'
		for name in "${ODBC_DRIVERS[@]}"; do
			printf '"%s"="Installed"\r\n' "$name"
		done
		for name in "${ODBC_DRIVERS[@]}"; do
			printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\ODBC\\ODBCINST.INI\\%s]\r\n"Driver"="%s"\r\n' "$name" "$name"
		done
	} >"$regfile"
	wine regedit /S "$(winepath -w "$regfile" 2>/dev/null)" >"$LOGDIR/regedit$ORVID_SUFFIX.log" 2>&1 ||
		die "registering the ODBC drivers in the Wine prefix failed (log: $LOGDIR/regedit$ORVID_SUFFIX.log)"
	wineserver -w
	printf '%s' "${ODBC_DRIVERS[*]}" >"$stamp"
}

# In the tests' prefixes a program that crashes ends at once, with Wine's one line about the fault:
# the debugger that Wine starts for it otherwise may keep the test waiting until its time-out.
no_crash_debugger() {
	local stamp="$WINEPREFIX/.no-crash-debugger"
	[ -f "$stamp" ] && return 0
	wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d "" /f \
		</dev/null >"$LOGDIR/aedebug$ORVID_SUFFIX.log" 2>&1 || die "could not switch off the crash debugger in $WINEPREFIX"
	wineserver -w
	: >"$stamp"
}

prepare_prefix() {
	make_prefix
	install_fonts
	register_drivers
	case "$WINEPREFIX" in
		*/test-wineprefix*) no_crash_debugger ;;
	esac
}
