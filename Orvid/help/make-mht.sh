#!/usr/bin/env bash
# Packs a help page and the images it shows into one MHTML file (multipart/related, RFC 2557):
#
#   make-mht.sh <page.html> <out.mht> [image...]
#
# The page is the first part. Every image the page references with <img src="..."> (outside
# comments) follows as a base64 part. The Content-Locations are absolute, the page's name and each
# src under one base URL, so that a viewer resolves a src against the page's location and finds its
# part (browsers look relative Content-Locations up nowhere and refuse file: ones inside a document).
# The base lies in the reserved domain .invalid, which never resolves: nothing is fetched from
# outside even when a viewer looks for something the file does not hold.
# An image comes from the image arguments when one of them is the src or ends with "/" and the src,
# otherwise from the src relative to the page's folder. A referenced image found nowhere stops the
# packer with an error and no output is written; an image argument the page does not reference is
# left out with a note.
# Needs bash and coreutils only.
set -euo pipefail

me=$(basename "$0")
fail() { printf '%s: %s\n' "$me" "$*" >&2; exit 1; }

[ $# -ge 2 ] || fail "usage: $me <page.html> <out.mht> [image...]"
page=$1
out=$2
shift 2
given=("$@")
[ -f "$page" ] || fail "the page '$page' does not exist"

# The text of the page without its comments, so that a commented-out image is not packed.
without_comments() {
	local text=$1 result=''
	while [[ $text == *'<!--'* ]]; do
		result+=${text%%'<!--'*}
		text=${text#*'<!--'}
		[[ $text == *'-->'* ]] || { text=''; break; }
		text=${text#*'-->'}
	done
	printf '%s' "$result$text"
}

# The src of every <img> in the text, each once, in order of first appearance.
image_sources() {
	local text=$1 src
	local -A seen=()
	local pattern='<[Ii][Mm][Gg][[:space:]][^>]*[Ss][Rr][Cc][[:space:]]*=[[:space:]]*("([^"]*)"|'"'"'([^'"'"']*)'"'"')'
	while [[ $text =~ $pattern ]]; do
		src=${BASH_REMATCH[2]}${BASH_REMATCH[3]}
		text=${text#*"${BASH_REMATCH[0]}"}
		[ -n "${seen["k$src"]:-}" ] && continue
		seen["k$src"]=1
		printf '%s\n' "$src"
	done
}

# The media type of an image, by the extension of its name, into $type.
media_type() {
	local lower=${1,,}
	case $lower in
		*.png) type=image/png ;;
		*.gif) type=image/gif ;;
		*.jpg|*.jpeg) type=image/jpeg ;;
		*.bmp) type=image/bmp ;;
		*) fail "$(basename "$page") references '$1', an image of a type the packer does not know (png, gif, jpeg, bmp)" ;;
	esac
}

# The file for a src: an image argument that is the src or ends with /src, else the file beside the page.
image_file() {
	local src=$1 file
	for file in "${given[@]}"; do
		if [[ $file == "$src" || $file == */"$src" ]]; then
			printf '%s' "$file"
			return
		fi
	done
	printf '%s' "$(dirname "$page")/$src"
}

# Base64 in lines of 76 characters, each ended by CR LF.
base64_lines() {
	local line
	base64 -w 76 "$1" | while IFS= read -r line; do printf '%s\r\n' "$line"; done
}

crlf() { printf '%s\r\n' "$@"; }

text=$(without_comments "$(cat "$page")")
mapfile -t sources < <(image_sources "$text")

files=()
types=()
for src in "${sources[@]}"; do
	[ -n "$src" ] || fail "$(basename "$page") references '' as an image: the src is empty"
	# A plain relative path resolves to base + src unchanged: no scheme, no leading "/", no "." or
	# ".." steps and no character that a URL would escape.
	if ! [[ $src =~ ^[A-Za-z0-9_-][A-Za-z0-9._-]*(/[A-Za-z0-9_-][A-Za-z0-9._-]*)*$ ]]; then
		fail "$(basename "$page") references '$src': give images as paths relative to the page, such as images/x.png, of letters, digits, '.', '-', '_' and '/'"
	fi
	file=$(image_file "$src")
	[ -f "$file" ] || fail "$(basename "$page") references the image '$src', which is missing (looked for $file)"
	media_type "$src"
	files+=("$file")
	types+=("$type")
done

for file in "${given[@]}"; do
	used=''
	for src in "${sources[@]}"; do
		[[ $file == "$src" || $file == */"$src" ]] && used=1
	done
	[ -n "$used" ] || printf '%s: %s is not referenced by %s; left out\n' "$me" "$file" "$(basename "$page")" >&2
done

title='Help'
pattern='<title>([^<]*)</title>'
[[ $text =~ $pattern ]] && title=${BASH_REMATCH[1]//[$'\r\n\t']/ }
# Every part is base64, whose lines never start with "-", so no line of a part is a delimiter.
boundary='----=_NextPart_Orvid_Help'
base='https://orvid.invalid/'
page_name=$(basename "$page")
[[ $page_name =~ ^[A-Za-z0-9_-][A-Za-z0-9._-]*$ ]] ||
	fail "the page's name '$page_name' must be letters, digits, '.', '-' and '_' (it becomes part of a URL)"

tmp="$out.tmp.$$"
trap 'rm -f "$tmp"' EXIT
{
	crlf "From: <Saved by $me>" \
		"Subject: $title" \
		"MIME-Version: 1.0" \
		"Content-Type: multipart/related; type=\"text/html\"; boundary=\"$boundary\"" \
		"" \
		"This is a multi-part message in MIME format." \
		"" \
		"--$boundary" \
		"Content-Type: text/html; charset=\"utf-8\"" \
		"Content-Transfer-Encoding: base64" \
		"Content-Location: $base$page_name" \
		""
	base64_lines "$page"
	for i in "${!files[@]}"; do
		crlf "" \
			"--$boundary" \
			"Content-Type: ${types[$i]}" \
			"Content-Transfer-Encoding: base64" \
			"Content-Location: $base${sources[$i]}" \
			""
		base64_lines "${files[$i]}"
	done
	crlf "" "--$boundary--"
} >"$tmp"
mv -f "$tmp" "$out"
trap - EXIT
