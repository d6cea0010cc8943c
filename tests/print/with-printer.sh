#!/usr/bin/env bash
# Runs one command with a CUPS test printer that writes each job as a PDF file into a folder:
#   tests/print/with-printer.sh COMMAND [ARGS...]
# Starts the CUPS scheduler (default socket) only when none is running, adds the printer
# "OrvidTest<pid>" (cups-pdf), makes it the default printer for the command (PRINTER/LPDEST, which
# Wine's printing reads at each process start), and exports to the command:
#   ORVID_TEST_PRINTER   the printer's name
#   ORVID_TEST_PRINT_DIR the folder (Unix path) that receives the PDF files
# Afterwards it removes the printer, its configuration, the folder (unless ORVID_KEEP_PRINT_DIR=1)
# and the scheduler when the last run that uses it ends. Needs root (lpadmin, /etc/cups). Exit code: the
# command's.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

say() { printf '[with-printer] %s\n' "$*" >&2; }

name="OrvidTest$$"
out="$(mktemp -d /tmp/orvid-print.XXXXXX)"
conf="/etc/cups/cups-pdf-$name.conf"
log="$out.cupsd.log"
cupsd_pid=""
printer_added=""

cleanup() {
  if [ -n "$printer_added" ]; then
    cancel -a "$name" >/dev/null 2>&1 || true
    lpadmin -x "$name" >/dev/null 2>&1 || true
  fi
  rm -f "$conf"
  if [ -n "$cupsd_pid" ]; then
    unregister_user
  fi
  if [ "${ORVID_KEEP_PRINT_DIR:-}" = 1 ]; then
    say "output kept in $out"
  else
    rm -rf "$out"
  fi
  rm -f "$log"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

scheduler_running() { lpstat -r 2>/dev/null | grep -q "scheduler is running"; }

# Several test runs may share the scheduler (other checkouts on the same machine): each one
# registers here, and the last one to leave stops the scheduler that one of them started.
users="/run/orvid-print-users"
mkdir -p "$users"
register_user() {
  exec 9>"$users/.lock"
  flock 9
  touch "$users/$$"
  if ! scheduler_running; then
    setsid /usr/sbin/cupsd -f </dev/null >"$log" 2>&1 &
    echo $! >"$users/.cupsd"
    for _ in $(seq 1 100); do
      scheduler_running && break
      kill -0 "$(cat "$users/.cupsd")" 2>/dev/null || { say "cupsd did not start:"; cat "$log" >&2; flock -u 9; exit 1; }
      sleep 0.1
    done
    scheduler_running || { say "cupsd did not answer within 10 s"; flock -u 9; exit 1; }
    say "started cupsd (pid $(cat "$users/.cupsd"))"
  fi
  flock -u 9
}
unregister_user() {
  exec 9>"$users/.lock"
  flock 9
  rm -f "$users/$$"
  local pid live=""
  for pid in "$users"/*; do
    [ -e "$pid" ] || continue
    if kill -0 "$(basename "$pid")" 2>/dev/null; then live=1; else rm -f "$pid"; fi
  done
  if [ -z "$live" ] && [ -f "$users/.cupsd" ]; then
    kill "$(cat "$users/.cupsd")" 2>/dev/null || true
    rm -f "$users/.cupsd"
  fi
  flock -u 9
}
register_user
cupsd_pid="registered"

# cups-pdf writes as an unprivileged user; the folder must let it.
chmod 0777 "$out"
printf '%s\n' "Out $out" "Label 1" "TitlePref 1" >"$conf"
printer_added=1
lpadmin -p "$name" -v "cups-pdf:/$name" -P /usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd -E 2>"$log.lpadmin" ||
  { say "lpadmin could not add the printer:"; cat "$log.lpadmin" >&2; rm -f "$log.lpadmin"; exit 1; }
rm -f "$log.lpadmin"
lpstat -p "$name" >/dev/null 2>&1 || { say "the printer $name was not created"; exit 1; }
say "printer $name writes into $out"

export PRINTER="$name" LPDEST="$name"
export ORVID_TEST_PRINTER="$name" ORVID_TEST_PRINT_DIR="$out"

status=0
"$@" || status=$?
exit "$status"
