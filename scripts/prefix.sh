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

# Font linking: text in the fixed and dialog fonts that those fonts cannot draw (Chinese, Japanese,
# Korean, emoji, symbols) is drawn from WenQuanYi Zen Hei and Symbola instead of as boxes. One
# REG_MULTI_SZ value per face that the programs' fonts come out as (ANSI_FIXED_FONT is DejaVu Sans
# Mono here, the dialog fonts Tahoma and DejaVu Sans), under SystemLink. Only faces that exist: Wine
# draws a linked face it cannot find in the first linked font instead, Latin text included.
LINKED_FACES=("DejaVu Sans Mono" "DejaVu Sans" "Tahoma")
LINKED_FONTS=("wqy-zenhei.ttc,WenQuanYi Zen Hei" "Symbola_hint.ttf,Symbola")

# A REG_MULTI_SZ value's data as regedit's hex(7) text: Wine's regedit reads the bytes of a file in
# single-byte text as characters of the code page (each string ended, then one more end).
multi_sz_hex() {
	local text out="" i
	for text in "$@"; do
		for ((i = 0; i < ${#text}; i++)); do
			out+=$(printf '%02x,' "'${text:i:1}")
		done
		out+="00,"
	done
	printf '%s00' "$out"
}

link_fonts() {
	local stamp="$WINEPREFIX/.font-links" face
	[ "$(cat "$stamp" 2>/dev/null)" = "${LINKED_FACES[*]}|${LINKED_FONTS[*]}" ] && return 0
	local regfile="$LOGDIR/font-links$ORVID_SUFFIX.reg" data
	data=$(multi_sz_hex "${LINKED_FONTS[@]}")
	{
		printf 'REGEDIT4\r\n\r\n'
		printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\r\n'
		for face in "${LINKED_FACES[@]}"; do
			printf '"%s"=hex(7):%s\r\n' "$face" "$data"
		done
	} >"$regfile"
	wine regedit /S "$(winepath -w "$regfile" 2>/dev/null)" >"$LOGDIR/regedit-fonts$ORVID_SUFFIX.log" 2>&1 ||
		die "linking the fonts in the Wine prefix failed (log: $LOGDIR/regedit-fonts$ORVID_SUFFIX.log)"
	# The links are read when the font system starts: a running wineserver keeps the old ones.
	wineserver -k 2>/dev/null || true
	wineserver -w
	printf '%s' "${LINKED_FACES[*]}|${LINKED_FONTS[*]}" >"$stamp"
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
	link_fonts
	case "$WINEPREFIX" in
		*/test-wineprefix*) no_crash_debugger ;;
	esac
}
