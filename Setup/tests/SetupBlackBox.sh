#!/usr/bin/env bash
# The installer as a person uses it: the real Setup.exe of Orvid's installation set, on an X display
# and a Wine prefix of its own (so no other test's window takes the keys, and the desktop it writes
# to is a folder of this test), driven with keys:
#   1. Setup starts on the set's script; About (Alt+A) is looked at and closed, the desktop box is
#      ticked (Alt+D), Enter installs into the proposed folder, the success message is confirmed
#      with Enter. The files must be in C:\Program Files\Orvid byte for byte, with the Start-menu
#      and desktop shortcuts to Orvid.exe.
#   2. The installed help file gets another time; Setup runs again, the conflict dialog comes up
#      over the progress dialog; Enter cancels (the file stays as it was).
#   3. Setup runs once more; Alt+Y in the conflict dialog replaces the file.
#   4. The installed Orvid.exe is started from the installed folder and must show a window.
# Screenshots of each step are left in SETUP_WORK_DIR. Until the set holds Orvid.exe (the program is
# built elsewhere), a stand-in set is used: Setup.exe and Setup.ini of the real set, Wine's notepad
# as Orvid.exe and a small page as Orvid.mht.
# Environment: SETUP_SET_DIR (the installation set), SETUP_WORK_DIR (prefix, home, screenshots).
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick's import are missing.
set -euo pipefail
. "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/wine-arch.sh"

for tool in Xvfb xdotool import wine wineserver wineboot cmp strings; do
	command -v "$tool" >/dev/null 2>&1 || { echo "[setup-blackbox] skipped: $tool is missing" >&2; exit 77; }
done

set_dir="${SETUP_SET_DIR:?the installation set folder}"
work="${SETUP_WORK_DIR:?a work folder}"
mkdir -p "$work/home/Desktop"

export WINEPREFIX="$work/prefix" WINEARCH="$ORVID_WINEARCH" WINEDEBUG=-all HOME="$work/home"
# No Mono or Gecko installers, and no Linux menu entries made from the shortcuts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

say() { printf '[setup-blackbox] %s\n' "$*" >&2; }
fail() { say "FAILED: $*"; shot "failure"; echo "0 passed, 1 failed"; exit 1; }

xvfb_pid=""
program_pids=()
cleanup() {
	local pid
	for pid in "${program_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
	timeout 30 wineserver -w 2>/dev/null || true
	if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

free_display() {
	local n
	for n in $(seq 200 299); do
		[ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo "$n"; return 0; }
	done
	return 1
}

start_display() {
	local n
	n=$(free_display) || fail "no free X display"
	Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
	xvfb_pid=$!
	for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
	[ -e "/tmp/.X11-unix/X$n" ] || fail "Xvfb :$n did not start"
	export DISPLAY=":$n"
}

shot() { [ -n "${DISPLAY:-}" ] && import -window root "$work/setup-$1.png" 2>/dev/null || true; }

# The id of a visible window whose name matches, other than the ones given; waits up to 30 s.
wait_window() {
	local pattern="$1" id
	shift
	for _ in $(seq 1 300); do
		for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
			case " $* " in *" $id "*) ;; *) echo "$id"; return 0 ;; esac
		done
		sleep 0.1
	done
	return 1
}

# Waits until the process has ended and gives its exit code.
wait_exit() {
	local pid="$1"
	for _ in $(seq 1 300); do
		kill -0 "$pid" 2>/dev/null || { wait "$pid"; return $?; }
		sleep 0.1
	done
	fail "process $pid did not end"
}

key() { sleep 0.5; xdotool key --delay 150 "$@"; }

# A shell link names its target in one of its string forms.
links_to() {
	local texts
	texts="$(strings -a "$1"; strings -a -e l "$1")"
	grep -qiF -- "$2" <<<"$texts"
}

rm -f "$work"/setup-*.png
start_display
if [ ! -f "$WINEPREFIX/system.reg" ]; then
	say "creating the Wine prefix $WINEPREFIX"
	wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed (log: $work/wineboot.log)"
	wineserver -w
fi

drive_c="$WINEPREFIX/drive_c"
[ -f "$set_dir/Setup.exe" ] && [ -f "$set_dir/Setup.ini" ] || fail "the set in $set_dir lacks Setup.exe or Setup.ini (build SetupSet)"
if [ -f "$set_dir/Orvid.exe" ]; then
	set_used="$set_dir"
	program_window="."
else
	say "Orvid.exe is not in the set yet: installing a stand-in set (notepad as Orvid.exe)"
	set_used="$work/stand-in-set"
	rm -rf "$set_used"; mkdir -p "$set_used"
	cp "$set_dir/Setup.exe" "$set_dir/Setup.ini" "$set_used/"
	cp "$drive_c/windows/system32/notepad.exe" "$set_used/Orvid.exe"
	[ -f "$set_dir/Orvid.mht" ] && cp "$set_dir/Orvid.mht" "$set_used/" || printf 'MIME-Version: 1.0\r\n\r\nOrvid help\r\n' >"$set_used/Orvid.mht"
	program_window="Notepad"
fi

user="$(whoami)"
install="$drive_c/Program Files/Orvid"
menu="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Orvid"
desktop="$drive_c/users/$user/Desktop"
rm -rf "$install" "$menu"
rm -f "$desktop/Orvid.lnk"

run_setup() {
	( cd "$set_used" && exec wine Setup.exe ) >"$work/setup.log" 2>&1 &
	setup_pid=$!
	program_pids+=("$setup_pid")
	main=$(wait_window '^Orvid Setup$') || fail "the Setup window did not appear"
}

# 1. A first installation, with the desktop shortcut ticked.
say "installing"
run_setup
key alt+a
wait_window '^About Setup$' >/dev/null || fail "Alt+A showed no About box"
sleep 0.5
shot about
key Return
key alt+d
sleep 0.5
shot options
key Return
box=$(wait_window '^Orvid Setup$' "$main") || fail "no message after Install"
sleep 0.5
shot success
key Return
wait_exit "$setup_pid" || fail "Setup ended with exit code $?"

for file in Orvid.exe Orvid.mht; do
	cmp -s "$set_used/$file" "$install/$file" || fail "$install/$file is not the set's $file"
done
[ -f "$menu/Orvid.lnk" ] || fail "no Start-menu shortcut $menu/Orvid.lnk"
links_to "$menu/Orvid.lnk" 'C:\Program Files\Orvid\Orvid.exe' || fail "the Start-menu shortcut does not lead to Orvid.exe"
[ -f "$desktop/Orvid.lnk" ] || fail "no desktop shortcut $desktop/Orvid.lnk"
links_to "$desktop/Orvid.lnk" 'C:\Program Files\Orvid\Orvid.exe' || fail "the desktop shortcut does not lead to Orvid.exe"

# 2. Again over the installation, the help file with another time: the conflict dialog asks, and
#    Enter gives its default answer, Cancel.
say "installing again over a changed file, cancelled"
touch -d '2020-01-02 03:04:05' "$install/Orvid.mht"
changed_time="$(stat -c %Y "$install/Orvid.mht")"
run_setup
key Return
wait_window '^Install Conflict$' >/dev/null || fail "no conflict dialog"
key Return
box=$(wait_window '^Orvid Setup$' "$main") || fail "no message after Enter in the conflict dialog"
sleep 0.5
shot aborted
key Return
wait_exit "$setup_pid" || fail "Setup ended with exit code $?"
[ "$(stat -c %Y "$install/Orvid.mht")" = "$changed_time" ] || fail "Enter in the conflict dialog replaced the file"

# 3. Once more, and Alt+Y replaces the file.
say "installing again over a changed file, replaced"
run_setup
key Return
conflict=$(wait_window '^Install Conflict$') || fail "no conflict dialog"
wait_window '^Installing$' >/dev/null || fail "no progress dialog behind the conflict dialog"
# The dialog covers the progress dialog: moved aside, the screenshot shows both.
xdotool windowmove "$conflict" 20 20 2>/dev/null || true
sleep 0.7
shot conflict
key alt+y
box=$(wait_window '^Orvid Setup$' "$main") || fail "no message after the conflict"
key Return
wait_exit "$setup_pid" || fail "Setup ended with exit code $?"
cmp -s "$set_used/Orvid.mht" "$install/Orvid.mht" || fail "Yes did not replace Orvid.mht"
[ "$(stat -c %Y "$set_used/Orvid.mht")" = "$(stat -c %Y "$install/Orvid.mht")" ] || fail "the replaced Orvid.mht lacks the set's time"

# 4. The installed program, started from the installed folder.
say "starting the installed Orvid.exe"
( cd "$install" && exec wine Orvid.exe ) >"$work/program.log" 2>&1 &
program_pid=$!
program_pids+=("$program_pid")
wait_window "$program_window" >/dev/null || fail "the installed Orvid.exe showed no window"
sleep 1.5
kill -0 "$program_pid" 2>/dev/null || fail "the installed Orvid.exe ended at once"
shot installed-program
kill "$program_pid" 2>/dev/null || true

say "screenshots in $work"
echo "1 passed, 0 failed"
