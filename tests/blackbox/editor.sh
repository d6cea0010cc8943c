# Steps of drive-orvid.sh in the query editor: typed SQL shows its keywords, strings and comments
# in their colours (read from the picture), Ctrl+Z takes the typing back a word at a time to an
# empty query and Ctrl+Shift+Z brings it back, and a 100 MB dump opens, takes a line at its end
# and is saved whole. Ends with pairs.sql of query-files.sh open again.
# shellcheck shell=bash

editor_files="$out/editor"
mkdir -p "$editor_files"

# colour_pixels <picture> <fx test>: how many of the picture's pixels pass the test.
colour_pixels() { convert "$1" -fx "$2" -format '%[fx:round(mean*w*h)]' info:; }

# title_within <seconds> <caption>: expect_title for a step that may take longer (a 100 MB file).
title_within() {
	local name=""
	for _ in $(seq 1 $(($1 * 5))); do
		name="$(xdotool getwindowname "$main" 2>/dev/null || true)"
		[ "$name" = "$2" ] && return 0
		sleep 0.2
	done
	fail "the main window is captioned '$name', not '$2'"
}

step "Ctrl+N clears the query; typed SQL is drawn in colour: keywords blue, the string red, the comment green" 30-editor-colours.png
keys ctrl+y
keys ctrl+n
# A modified query is asked about first; No clears it.
if xdotool search --onlyvisible --name '^Orvid$' 2>/dev/null | grep -qvx "$main"; then keys n; wait_box_gone; fi
type_text "select name, 'fruit' from items -- the stock"
shoot "$main" 30-editor-colours.png
# The editor's first line, below the tabs (the caption's blue is not in it).
convert "$out/30-editor-colours.png" -crop 600x40+0+60 +repage "$editor_files/first-line.png"
blue="$(colour_pixels "$editor_files/first-line.png" '(b>0.6 && r<0.3 && g<0.3)?1:0')"
red="$(colour_pixels "$editor_files/first-line.png" '(r>0.5 && g<0.25 && b<0.25)?1:0')"
green="$(colour_pixels "$editor_files/first-line.png" '(g>0.4 && r<0.25 && b<0.25)?1:0')"
say "first line: $blue blue, $red red and $green green pixels"
for count in "$blue" "$red" "$green"; do
	[ "$count" -ge 8 ] || fail "a token kind is missing its colour in the first line ($blue blue, $red red, $green green pixels)"
done

step "Ctrl+Z takes the typing back a word at a time down to an empty query; Ctrl+Shift+Z brings it back" 31-editor-undo.png
keys ctrl+z
keys ctrl+a ctrl+c
expect_clipboard "select name, 'fruit' from items -- the "
keys ctrl+End
for _ in $(seq 1 20); do keys ctrl+z; done
set_clipboard "nothing selected"
keys ctrl+a ctrl+c
expect_clipboard "nothing selected"
shoot "$main" 31-editor-undo.png
for _ in $(seq 1 20); do keys ctrl+shift+z; done
keys ctrl+a ctrl+c
expect_clipboard "select name, 'fruit' from items -- the stock"

step "a 100 MB dump opens with Ctrl+O; a line typed at its end is saved with it" 32-editor-dump.png
python3 - "$editor_files/dump.sql" <<'PY'
import sys
with open(sys.argv[1], 'wb') as f:
    size, i = 0, 0
    while size < 100 * 1048576:
        line = ("INSERT INTO stock VALUES (%d, 'item %d', %d.%02d, '%s');\r\n" % (i, i % 977, i % 1000, i % 100, 'x' * (i % 50))).encode()
        f.write(line); size += len(line); i += 1
PY
before=$(stat -c %s "$editor_files/dump.sql")
keys ctrl+o
if xdotool search --onlyvisible --name '^Orvid$' 2>/dev/null | grep -qvx "$main"; then keys n; wait_box_gone; fi
choose_file Open "$editor_files/dump.sql"
title_within 60 "Orvid [Shop] - [dump.sql]"
keys ctrl+End
type_text " -- the end"
expect_title "Orvid [Shop] - [dump.sql *]"
shoot "$main" 32-editor-dump.png
keys ctrl+s
title_within 60 "Orvid [Shop] - [dump.sql]"
after=$(stat -c %s "$editor_files/dump.sql")
[ "$after" = $((before + 11)) ] || fail "the saved dump has $after bytes, not $before + 11"
[ "$(tail -c 13 "$editor_files/dump.sql")" = $'\r\n -- the end' ] || fail "the dump does not end with the typed line"
rm -f "$editor_files/dump.sql"

# The steps after these go on with pairs.sql, as query-files.sh left it.
keys ctrl+o
choose_file Open "$files/pairs.sql"
expect_title "Orvid [Shop] - [pairs.sql]"
