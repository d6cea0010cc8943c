# Helpers of the black-box runs: steps that name their picture, waiting for windows by caption,
# keys and clicks, the clipboard, file dialogs and the program's start and end. Sourced by
# drive-orvid.sh after it has set $out (the output folder) and $program (the program's folder).
# shellcheck shell=bash

say() { printf '[drive-orvid %3ds] %s\n' "$SECONDS" "$*" >&2; }
skip() { say "skipped: $*"; exit 77; }

orvid_pid=""
step_name="start"
step_shot=""

fail() {
	import -window root "$out/failed.png" 2>/dev/null || true
	say "FAILED at '$step_name': $*"
	if [ -n "$step_shot" ]; then
		say "look at $out/$step_shot (what the step saw) and $out/failed.png (the screen now)"
	else
		say "look at $out/failed.png (the screen now)"
	fi
	echo "0 passed, 1 failed"
	exit 1
}

# step <name> <picture>: what follows belongs to this step; a failure names its picture.
step() { step_name="$1"; step_shot="${2:-}"; say "$step_name"; }

# wait_window <pattern>: $win becomes the window whose whole caption matches, once it shows
# (15 s at most).
win=""
wait_window() {
	for _ in $(seq 1 75); do
		win="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)"
		[ -n "$win" ] && return 0
		sleep 0.2
	done
	fail "no window with the caption /$1/ appeared"
}

# wait_box [seconds]: $win becomes a window captioned "Orvid" other than the main window (a
# message box: the main window too is captioned "Orvid" while nothing is connected or loaded).
wait_box() {
	local tries=$(( ${1:-15} * 5 ))
	for _ in $(seq 1 "$tries"); do
		win="$(xdotool search --onlyvisible --name '^Orvid$' 2>/dev/null | grep -vx "$main" | head -1 || true)"
		[ -n "$win" ] && return 0
		sleep 0.2
	done
	fail "no message box captioned 'Orvid' appeared within ${1:-15} s"
}

wait_gone() {
	for _ in $(seq 1 75); do
		xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
		sleep 0.2
	done
	fail "the window /$1/ is still there"
}

wait_box_gone() {
	for _ in $(seq 1 75); do
		xdotool search --onlyvisible --name '^Orvid$' 2>/dev/null | grep -qvx "$main" || return 0
		sleep 0.2
	done
	fail "the message box is still there"
}

# The picture of one window, as the step's picture.
shoot() {
	sleep 0.3
	import -window "$1" "$out/$2" || fail "no picture of window $1"
}

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }

type_text() { xdotool type --delay 30 "$1"; sleep 0.2; }

# caption_active <window>: whether the window's caption is drawn as the active window's (blue, not
# grey): the window a person sees the keys go to. Wine sends the keys to the window it activated;
# the X input focus may lag behind on the window before and is no guide.
caption_active() {
	local width
	width="$(xdotool getwindowgeometry "$1" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
	[ -n "$width" ] || return 1
	[ "$(import -window "$1" png:- 2>/dev/null |
		convert - -crop "$((width / 2 - 40))x4+$((width / 2))+3" +repage \
		-fx '(b-r)>0.3' -format '%[fx:mean>0.5]' info: 2>/dev/null)" = 1 ]
}

# expect_active <window> <what it is>: the window becomes the active one (3 s at most).
expect_active() {
	for _ in $(seq 1 15); do
		caption_active "$1" && return 0
		sleep 0.2
	done
	fail "the keys do not go to $2: its caption is not the active one"
}

# expect_focus <caption>: the window of this caption has the keys.
expect_focus() {
	local window
	window="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
	[ -n "$window" ] || fail "no window '$1' to take the keys"
	expect_active "$window" "'$1'"
}

expect_main_focus() { expect_active "$main" "the main window"; }

# expect_title <caption>: the main window's caption becomes exactly this (3 s at most).
expect_title() {
	local name=""
	for _ in $(seq 1 15); do
		name="$(xdotool getwindowname "$main" 2>/dev/null || true)"
		[ "$name" = "$1" ] && return 0
		sleep 0.2
	done
	fail "the main window is captioned '$name', not '$1'"
}

clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

set_clipboard() { printf '%s' "$1" | xclip -i -selection clipboard; }

expect_clipboard() {
	local text=""
	for _ in $(seq 1 10); do
		text="$(clipboard)"
		[ "$text" = "$1" ] && return 0
		sleep 0.2
	done
	fail "the clipboard holds '$text', not '$1'"
}

# copy_cell <x> <y>: the grid's popup menu on the cell at this point of the main window,
# "Copy Field Value" (v).
copy_cell() {
	xdotool mousemove --window "$main" "$1" "$2" click 3
	sleep 0.5
	keys v
}

# The Windows path of a Unix path, as a person types it into a file dialog (Wine's drive Z: is
# the Unix root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# choose_file <dialog caption> <unix path>: types the file's path into the file dialog and
# confirms it; the keys go back to the main window. A Return right after the name may only close
# the name completion, and a dialog that has not settled ignores it: while the dialog stays and
# has the keys (not a question of its own), Return again, for 15 s at most.
choose_file() {
	local dialog
	wait_window "^$1\$"
	dialog="$win"
	expect_focus "$1"
	type_text "$(windows_path "$2")"
	sleep 0.3
	for _ in $(seq 1 15); do
		xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || break
		caption_active "$dialog" && keys Return
		sleep 0.7
	done
	wait_gone "^$1\$"
	expect_main_focus
}

# wait_file <path>: the file exists (5 s at most).
wait_file() {
	for _ in $(seq 1 25); do
		[ -f "$1" ] && return 0
		sleep 0.2
	done
	fail "no file $1"
}

# icon_colour <picture of a message box>: "warning" when its icon column holds the warning
# sign's orange, "information" when it holds the blue of the information (or question) icon.
icon_colour() {
	local height warm blue
	height="$(identify -format %h "$1")"
	warm="$(convert "$1" -crop "50x$((height - 22))+0+22" +repage \
		-fx '(r>0.75 && b<0.35)?1:0' -format '%[fx:mean>0.01]' info:)"
	blue="$(convert "$1" -crop "50x$((height - 22))+0+22" +repage \
		-fx '(b>0.6 && r<0.45)?1:0' -format '%[fx:mean>0.01]' info:)"
	if [ "$warm" = 1 ] && [ "$blue" = 0 ]; then
		echo warning
	elif [ "$blue" = 1 ] && [ "$warm" = 0 ]; then
		echo information
	else
		echo unknown
	fi
}

# start_orvid [ENV=VALUE...]: started from the shell as a person starts it ("start" gives it the
# normal show command, so the stored window position applies); $main becomes its window.
main=""
start_orvid() {
	(env "$@" wine start /wait /unix "$program/Orvid.exe"; echo "$?" >"$out/exit-code") \
		>>"$out/wine.log" 2>&1 </dev/null &
	wait_window '^Orvid$'
	main="$win"
	orvid_pid="$(xdotool getwindowpid "$main")"
}

wait_exit() {
	for _ in $(seq 1 75); do
		[ -f "$out/exit-code" ] && break
		sleep 0.2
	done
	[ -f "$out/exit-code" ] || fail "the program did not end"
	[ "$(cat "$out/exit-code")" = 0 ] || fail "the program ended with code $(cat "$out/exit-code")"
	rm -f "$out/exit-code"
	orvid_pid=""
	main=""
}

stop_orvid() {
	# The program of this run only, by the process id its window gave.
	if [ -n "$orvid_pid" ] && kill -0 "$orvid_pid" 2>/dev/null; then
		kill "$orvid_pid" 2>/dev/null || true
	fi
}
