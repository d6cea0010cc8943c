#!/usr/bin/env bash
# Runs one command with a CUPS test printer that writes each job as a PDF file into a folder:
#   tests/print/with-printer.sh COMMAND [ARGS...]
# Starts a CUPS scheduler of its own (configuration, spool, logs and socket in a private folder;
# no network port), adds the printer "OrvidTest<pid>" (cups-pdf) to it, makes it the default
# printer for the command (PRINTER/LPDEST, which Wine's printing reads at each process start) and
# exports to the command:
#   CUPS_SERVER          the private scheduler's socket (libcups, lpstat and Wine's printing use it)
#   ORVID_TEST_PRINTER   the printer's name
#   ORVID_TEST_PRINT_DIR the folder (Unix path) that receives the PDF files
# A scheduler of its own, not the system's: other test runs on the machine add and remove their
# printers and start and stop the shared one, and a run whose scheduler went away meanwhile saw
# no printer at all.
# Afterwards it stops the scheduler and removes its folder, the printer's configuration and the
# output folder (unless ORVID_KEEP_PRINT_DIR=1). Needs root (cupsd, /etc/cups). Exit code: the
# command's.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

say() { printf '[with-printer] %s\n' "$*" >&2; }

name="OrvidTest$$"
out="$(mktemp -d /tmp/orvid-print.XXXXXX)"
cups="$(mktemp -d /tmp/orvid-cups.XXXXXX)"
conf="/etc/cups/cups-pdf-$name.conf"
cupsd_pid=""

cleanup() {
	if [ -n "$cupsd_pid" ]; then
		kill "$cupsd_pid" 2>/dev/null || true
		wait "$cupsd_pid" 2>/dev/null || true
	fi
	rm -f "$conf"
	rm -rf "$cups"
	if [ "${ORVID_KEEP_PRINT_DIR:-}" = 1 ]; then
		say "output kept in $out"
	else
		rm -rf "$out"
	fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The system's policies, without its listeners, browsing and idle exit.
write_scheduler_config() {
	printf '%s\n' "ServerRoot $cups" "RequestRoot $cups/spool" "TempDir $cups/tmp" "CacheDir $cups/cache" \
		"StateDir $cups/state" "ErrorLog $cups/error_log" "AccessLog $cups/access_log" \
		"PageLog $cups/page_log" "SystemGroup root lpadmin" "PeerCred on" >"$cups/cups-files.conf"
	grep -Ev '^[[:space:]]*(Listen|Port|Browsing|BrowseLocalProtocols|IdleExitTimeout)[[:space:]]' \
		/etc/cups/cupsd.conf >"$cups/cupsd.conf"
	printf '%s\n' "Listen $cups/cups.sock" "Browsing No" >>"$cups/cupsd.conf"
}

mkdir -p "$cups/spool" "$cups/tmp" "$cups/cache" "$cups/state" "$cups/ppd"
chmod 0755 "$cups"
# The filters run as lp and keep their files in TempDir.
chgrp lp "$cups/tmp" && chmod 1770 "$cups/tmp"
write_scheduler_config
export CUPS_SERVER="$cups/cups.sock"

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

setsid /usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" </dev/null >"$cups/cupsd.log" 2>&1 &
cupsd_pid=$!
# A test run records it, so that the run after a kill of this one ends it.
[ -n "${ORVID_RUN_STATE:-}" ] && [ -d "$ORVID_RUN_STATE" ] && echo "$cupsd_pid" >>"$ORVID_RUN_STATE/cupsd"
for _ in $(seq 1 100); do
	scheduler_running && break
	kill -0 "$cupsd_pid" 2>/dev/null || { say "cupsd did not start:"; cat "$cups/cupsd.log" "$cups/error_log" >&2 2>/dev/null; exit 1; }
	sleep 0.1
done
scheduler_running || { say "cupsd did not answer within 10 s"; exit 1; }

# cups-pdf writes as an unprivileged user; the folder must let it.
chmod 0777 "$out"
printf '%s\n' "Out $out" "Label 1" "TitlePref 1" >"$conf"
lpadmin -p "$name" -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E 2>"$cups/lpadmin.log" ||
	{ say "lpadmin could not add the printer:"; cat "$cups/lpadmin.log" >&2; exit 1; }
lpstat -p "$name" >/dev/null 2>&1 || { say "the printer $name was not created"; exit 1; }
say "printer $name writes into $out"

export PRINTER="$name" LPDEST="$name"
export ORVID_TEST_PRINTER="$name" ORVID_TEST_PRINT_DIR="$out"

status=0
"$@" || status=$?
exit "$status"
