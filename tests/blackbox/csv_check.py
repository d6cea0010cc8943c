#!/usr/bin/env python3
"""Checks of the CSV files the program saved, read with Python's csv module.

  csv_check.py same ORVID.csv SQLITE.csv
      The program's file holds the same rows, field by field, as sqlite3 -csv wrote for the same
      statement; numbers compare as numbers (sqlite3 writes 15 significant digits, the program the
      shortest text that reads back as the same double). The program's file is UTF-8 with a
      byte-order mark exactly when some text does not fit in a byte, single-byte text otherwise.
  csv_check.py pairs ORVID.csv
      The file of the pairs table, byte for byte, and read back into the same fields.
  csv_check.py copied COPIED.txt ORVID.csv NAME,NAME,...
      The text Results -> Copy All put on the clipboard, read as a spreadsheet reads pasted text
      (Python's csv module in its tab-separated dialect): a line of the column names given, then the
      rows of the program's CSV file of the same result, field by field, with its null text empty.
  csv_check.py server ORVID.csv SERVER.tsv
      The program's file, byte for byte, against the rows as the server holds them: SERVER.tsv is
      what `mariadb --batch --skip-column-names` wrote for the same statement (tab-separated,
      escaped, NULL for a null). The expected file is those rows written by the program's rules:
      UTF-8 after a byte-order mark when some text does not fit in a byte, CR LF after each line,
      a field quoted where it holds a comma, a quote or a line break, null fields as (null).

Exit code 0 when the check holds; otherwise 1 with what differs.
"""
import csv
import io
import math
import sys

UTF8_MARK = b"\xef\xbb\xbf"

# The pairs table, as the program must write it: quoted where a field holds a comma, a quote or a
# line break, inner quotes doubled, the null text unquoted, CR LF after each line.
PAIRS_BYTES = (
	b'apple,3\r\n'
	b'"a,b",(null)\r\n'
	b'"say ""hi""",1\r\n'
	b'"two\r\nlines",2\r\n'
	b'"line\nfeed",4\r\n'
)
PAIRS_FIELDS = [
	["apple", "3"],
	["a,b", "(null)"],
	['say "hi"', "1"],
	["two\r\nlines", "2"],
	["line\nfeed", "4"],
]


def read_rows(text):
	return list(csv.reader(io.StringIO(text, newline="")))


def program_text(data):
	"""The program's file as text: UTF-8 after a byte-order mark, else one character per byte."""
	if data.startswith(UTF8_MARK):
		return data[len(UTF8_MARK):].decode("utf-8"), True
	return data.decode("latin-1"), False


def as_number(text):
	try:
		value = float(text)
	except ValueError:
		return None
	return value if math.isfinite(value) else None


def same_field(ours, theirs):
	if ours == theirs:
		return True
	a, b = as_number(ours), as_number(theirs)
	return a is not None and b is not None and math.isclose(a, b, rel_tol=1e-14, abs_tol=0.0)


def check_same(ours_path, theirs_path):
	with open(ours_path, "rb") as f:
		ours_text, ours_marked = program_text(f.read())
	with open(theirs_path, "rb") as f:
		theirs_text = f.read().decode("utf-8")

	ours, theirs = read_rows(ours_text), read_rows(theirs_text)
	faults = []
	if not theirs:
		faults.append("sqlite3 wrote no rows: the comparison would prove nothing")
	if len(ours) != len(theirs):
		faults.append(f"{len(ours)} rows, sqlite3 wrote {len(theirs)}")
	for n, (a, b) in enumerate(zip(ours, theirs), 1):
		if len(a) != len(b):
			faults.append(f"row {n}: {len(a)} fields {a!r}, sqlite3 {len(b)} fields {b!r}")
			continue
		for c, (x, y) in enumerate(zip(a, b), 1):
			if not same_field(x, y):
				faults.append(f"row {n} field {c}: {x!r}, sqlite3 {y!r}")

	wide = any(ord(ch) > 0xFF for row in theirs for field in row for ch in field)
	if wide != ours_marked:
		faults.append("the file has %s byte-order mark although %s" % (
			"a" if ours_marked else "no",
			"some text does not fit in a byte" if wide else "every character fits in a byte"))
	return faults, f"{len(ours)} rows of {len(ours[0]) if ours else 0} fields"


def check_pairs(path):
	with open(path, "rb") as f:
		data = f.read()
	faults = []
	if data != PAIRS_BYTES:
		faults.append(f"the bytes are {data!r}, not {PAIRS_BYTES!r}")
	fields = read_rows(data.decode("latin-1"))
	if fields != PAIRS_FIELDS:
		faults.append(f"read back as {fields!r}, not {PAIRS_FIELDS!r}")
	return faults, f"{len(data)} bytes, {len(fields)} rows"


def check_copied(copied_path, csv_path, names, null_text="(null)"):
	with open(copied_path, "rb") as f:
		copied = read_rows_tab(f.read().decode("utf-8"))
	with open(csv_path, "rb") as f:
		saved, _ = program_text(f.read())
	expected = [names] + [["" if field == null_text else field for field in row] for row in read_rows(saved)]
	faults = []
	if len(copied) != len(expected):
		faults.append(f"{len(copied)} lines, the names and the CSV file make {len(expected)}")
	for n, (a, b) in enumerate(zip(copied, expected), 1):
		if a != b:
			faults.append(f"line {n}: {a!r}, not {b!r}")
	return faults, f"{len(copied)} lines of {len(names)} fields, tab-separated"


def read_rows_tab(text):
	return list(csv.reader(io.StringIO(text, newline=""), dialect="excel-tab"))


BATCH_ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "0": "\0", "\\": "\\"}


def unescape_batch(field):
	if field == "NULL":
		return None
	out, i = [], 0
	while i < len(field):
		if field[i] == "\\" and i + 1 < len(field) and field[i + 1] in BATCH_ESCAPES:
			out.append(BATCH_ESCAPES[field[i + 1]])
			i += 2
		else:
			out.append(field[i])
			i += 1
	return "".join(out)


def csv_field(value):
	if value is None:
		return "(null)"
	if any(ch in value for ch in ',"\r\n'):
		return '"' + value.replace('"', '""') + '"'
	return value


def check_server(ours_path, server_path):
	with open(ours_path, "rb") as f:
		ours = f.read()
	with open(server_path, "rb") as f:
		lines = f.read().decode("utf-8").split("\n")
	if lines and lines[-1] == "":
		lines.pop()
	rows = [[unescape_batch(field) for field in line.split("\t")] for line in lines]
	text = "".join(",".join(csv_field(v) for v in row) + "\r\n" for row in rows)
	wide = any(ord(ch) > 0xFF for ch in text)
	expected = (UTF8_MARK + text.encode("utf-8")) if wide else text.encode("latin-1")
	faults = []
	if not rows:
		faults.append("the server gave no rows: the comparison would prove nothing")
	if ours != expected:
		faults.append(f"the bytes are {ours!r}, not {expected!r}")
	return faults, f"{len(ours)} bytes, {len(rows)} rows as the server holds them"


def main(argv):
	if len(argv) == 4 and argv[1] == "same":
		faults, summary = check_same(argv[2], argv[3])
	elif len(argv) == 3 and argv[1] == "pairs":
		faults, summary = check_pairs(argv[2])
	elif len(argv) == 5 and argv[1] == "copied":
		faults, summary = check_copied(argv[2], argv[3], argv[4].split(","))
	elif len(argv) == 4 and argv[1] == "server":
		faults, summary = check_server(argv[2], argv[3])
	else:
		print(__doc__, file=sys.stderr)
		return 2
	for fault in faults:
		print(fault)
	if not faults:
		print(summary)
	return 1 if faults else 0


if __name__ == "__main__":
	sys.exit(main(sys.argv))
