#!/usr/bin/env bash
# Tests of make-mht.sh: make-mht-tests.sh <case> <make-mht.sh> [arguments of the case]
# Each case unpacks what the packer wrote with a MIME reader of its own and compares every part byte
# for byte with its source.
set -uo pipefail

case_name=${1:?usage: make-mht-tests.sh <case> <make-mht.sh> [arguments]}
packer=${2:?usage: make-mht-tests.sh <case> <make-mht.sh> [arguments]}
shift 2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {
	local what=$1
	shift
	if "$@"; then
		printf 'ok     %s\n' "$what"
	else
		printf 'FAILED %s\n' "$what"
		failures=$((failures + 1))
	fi
}

# unpack <mht> <folder>: part k (k = 1, 2, ...) into <folder>/k.head (its header lines) and
# <folder>/k.body (its decoded content); <folder>/count holds the number of parts. Fails, with the
# reason on stderr, unless every line ends with CR LF, the top header names a multipart/related
# boundary and the parts end with the closing delimiter.
unpack() {
	local mht=$1 dir=$2 line boundary='' state=top n=0 number=0 pattern
	mkdir -p "$dir"
	pattern='^Content-Type: multipart/related;.*boundary="([^"]+)"'
	while IFS= read -r line || { [ -n "$line" ] && { echo "the last line has no line end" >&2; return 1; }; }; do
		number=$((number + 1))
		[[ $line == *$'\r' ]] || { echo "line $number does not end with CR LF" >&2; return 1; }
		line=${line%$'\r'}
		case $state in
			top)
				[[ $line =~ $pattern ]] && boundary=${BASH_REMATCH[1]}
				[ -z "$line" ] && state=preamble ;;
			preamble)
				[ -n "$boundary" ] || { echo "no multipart/related boundary in the top header" >&2; return 1; }
				[ "$line" = "--$boundary" ] && { n=1; : >"$dir/1.head"; : >"$dir/1.b64"; state=head; } ;;
			head)
				if [ -z "$line" ]; then state=body; else printf '%s\n' "$line" >>"$dir/$n.head"; fi ;;
			body)
				if [ "$line" = "--$boundary" ] || [ "$line" = "--$boundary--" ]; then
					base64 -d "$dir/$n.b64" >"$dir/$n.body" || { echo "part $n is not valid base64" >&2; return 1; }
					if [ "$line" = "--$boundary--" ]; then
						state=end
					else
						n=$((n + 1)); : >"$dir/$n.head"; : >"$dir/$n.b64"; state=head
					fi
				else
					printf '%s\n' "$line" >>"$dir/$n.b64"
				fi ;;
			end) ;;
		esac
	done <"$mht"
	[ "$state" = end ] || { echo "the closing delimiter is missing" >&2; return 1; }
	echo "$n" >"$dir/count"
}

# header <folder> <part> <name>: the value of that header of the part.
header() {
	local line
	while IFS= read -r line; do
		[[ ${line,,} == "${3,,}: "* ]] && { printf '%s' "${line#*: }"; return; }
	done <"$1/$2.head"
}

part_count() { cat "$1/count"; }
same_bytes() { cmp -s "$1" "$2"; }
equals() { [ "$1" = "$2" ]; }
matches() { [[ $1 =~ $2 ]]; }
holds() { [[ $1 == *"$2"* ]]; }

# check_root_part <folder> <page>: the page is part 1, as UTF-8 HTML at an absolute http(s) location.
check_root_part() {
	local dir=$1 page=$2
	check "the page is the first part, byte for byte" same_bytes "$page" "$dir/1.body"
	check "the first part is UTF-8 HTML" equals "$(header "$dir" 1 Content-Type)" 'text/html; charset="utf-8"'
	check "the first part is base64" equals "$(header "$dir" 1 Content-Transfer-Encoding)" base64
	check "the page's location is absolute and ends with its name" \
		matches "$(header "$dir" 1 Content-Location)" "^https?://[^/]+/(.*/)?$(basename "$page")\$"
}

# check_image_part <folder> <part> <src> <file> <type>: the part holds the file, found where the
# page's src resolves against the page's location.
check_image_part() {
	local dir=$1 k=$2 src=$3 file=$4 type=$5 root
	root=$(header "$dir" 1 Content-Location)
	check "part $k holds $src byte for byte" same_bytes "$file" "$dir/$k.body"
	check "part $k is at the location $src resolves to" equals "$(header "$dir" "$k" Content-Location)" "${root%/*}/$src"
	check "part $k is $type in base64" equals \
		"$(header "$dir" "$k" Content-Type) $(header "$dir" "$k" Content-Transfer-Encoding)" "$type base64"
}

# bytes <file> <count>: a file of count bytes running through all 256 values.
bytes() {
	local i k octal chunk=''
	# No command substitution in the loops: a fork each time took seconds on a loaded machine.
	for ((i = 0; i < 256; i++)); do printf -v octal '\\%03o' "$i"; chunk+=$octal; done
	for ((k = 0; k * 256 < $2; k++)); do printf "$chunk"; done >"$1"
	truncate -s "$2" "$1"
}

EmbedsEachReferencedImageOnce() {
	local dir=$scratch/site out=$scratch/site.mht
	mkdir -p "$dir/images" "$scratch/elsewhere/images/sub"
	# Three lengths, so that every kind of base64 ending occurs; c.png lies outside the page's folder
	# and is found through the argument; unused.png is an argument the page does not show.
	bytes "$dir/images/a.png" 5120
	bytes "$dir/images/b.gif" 256
	bytes "$scratch/elsewhere/images/sub/c.png" 258
	bytes "$dir/images/unused.png" 10
	cat >"$dir/page.html" <<-'EOF'
		<html><head><meta charset="utf-8"><title>Fixture page</title></head><body>
		<p>Crème brûlée: 5 €</p>
		<p><img src="images/a.png" alt="first"></p>
		<!-- left out: <img src="images/commented.png"> -->
		<IMG class="wide" SRC='images/b.gif'>
		<p><img src="images/a.png" alt="again"></p>
		<img
		  src="images/sub/c.png">
		</body></html>
	EOF
	"$packer" "$dir/page.html" "$out" "$scratch/elsewhere/images/sub/c.png" "$dir/images/unused.png" 2>"$scratch/stderr"
	check "the packer succeeds" equals "$?" 0
	check "the unreferenced argument is noted" holds "$(cat "$scratch/stderr")" "unused.png is not referenced"
	unpack "$out" "$scratch/parts" || { failures=$((failures + 1)); return; }
	check "the page and three images, each once" equals "$(part_count "$scratch/parts")" 4
	check "the top header names MIME 1.0" holds "$(cat "$out")" $'MIME-Version: 1.0\r\n'
	check "the top header carries the page's title" holds "$(cat "$out")" $'Subject: Fixture page\r\n'
	check_root_part "$scratch/parts" "$dir/page.html"
	check_image_part "$scratch/parts" 2 images/a.png "$dir/images/a.png" image/png
	check_image_part "$scratch/parts" 3 images/b.gif "$dir/images/b.gif" image/gif
	check_image_part "$scratch/parts" 4 images/sub/c.png "$scratch/elsewhere/images/sub/c.png" image/png
}

MissingImageFailsAndWritesNothing() {
	local dir=$scratch/site out=$scratch/site.mht status
	mkdir -p "$dir/images"
	bytes "$dir/images/here.png" 100
	printf '<html><body><img src="images/here.png"><img src="images/gone.png"></body></html>\n' >"$dir/page.html"
	printf 'the previous help\n' >"$out"
	"$packer" "$dir/page.html" "$out" 2>"$scratch/stderr"
	status=$?
	check "the packer fails" test "$status" -ne 0
	check "the message names the missing image" holds "$(cat "$scratch/stderr")" "'images/gone.png', which is missing"
	check "the previous output is left as it was" equals "$(cat "$out")" "the previous help"
	check "no half-written file is left" equals "$(ls "$scratch")" "$(printf 'site\nsite.mht\nstderr')"
}

UnusableSourcesFail() {
	local dir=$scratch/site src status
	mkdir -p "$dir/images"
	bytes "$dir/images/x.tiff" 10
	bytes "$dir/images/x y.png" 10
	bytes "$scratch/x.png" 10
	local sources=("https://example.invalid/x.png" "/images/x.png" "../x.png" "./images/x.tiff" "images/x y.png"
		"images/x.tiff" "")
	for src in "${sources[@]}"; do
		printf '<html><body><img src="%s"></body></html>\n' "$src" >"$dir/page.html"
		rm -f "$scratch/out.mht"
		"$packer" "$dir/page.html" "$scratch/out.mht" 2>"$scratch/stderr"
		status=$?
		check "src '$src' fails the packer" test "$status" -ne 0
		check "src '$src' is named in the message" holds "$(cat "$scratch/stderr")" "'$src'"
		check "src '$src' writes nothing" test ! -e "$scratch/out.mht"
	done
}

# The distinct src values of the <img> elements outside comments, in order (for the real page).
page_sources() {
	local text rest='' src pattern
	local -A seen=()
	text=$(cat "$1")
	while [[ $text == *'<!--'* ]]; do
		rest+=${text%%'<!--'*}
		text=${text#*'<!--'}
		text=${text#*'-->'}
	done
	text=$rest$text
	pattern='<[Ii][Mm][Gg][^>]*[Ss][Rr][Cc]="([^"]*)"'
	while [[ $text =~ $pattern ]]; do
		src=${BASH_REMATCH[1]}
		text=${text#*"${BASH_REMATCH[0]}"}
		[ -n "${seen["k$src"]:-}" ] || { seen["k$src"]=1; printf '%s\n' "$src"; }
	done
}

HelpDocumentHoldsThePageAndItsImages() {
	local mht=${1:?the packed help} page=${2:?its page} k=2 src type
	unpack "$mht" "$scratch/parts" || { failures=$((failures + 1)); return; }
	check_root_part "$scratch/parts" "$page"
	mapfile -t sources < <(page_sources "$page")
	check "one part for the page and one per image it shows" equals "$(part_count "$scratch/parts")" $((1 + ${#sources[@]}))
	for src in "${sources[@]}"; do
		case ${src,,} in *.png) type=image/png ;; *.gif) type=image/gif ;; *) type=image/jpeg ;; esac
		check_image_part "$scratch/parts" "$k" "$src" "$(dirname "$page")/$src" "$type"
		k=$((k + 1))
	done
}

case $case_name in
	EmbedsEachReferencedImageOnce|MissingImageFailsAndWritesNothing|UnusableSourcesFail|HelpDocumentHoldsThePageAndItsImages)
		"$case_name" "$@" ;;
	*) echo "unknown case '$case_name'" >&2; exit 2 ;;
esac
[ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
