#!/usr/bin/env python3
"""Looks for a secret in files: find_secret.py FILE_OR_FOLDER...  (the secrets in the environment
variable FIND_SECRETS, one a line, so that they appear on no command line).

A secret counts as found in any form a program may store it in: its bytes as they are, as UTF-16
(Windows' wide strings), or as the hex bytes of a registry file's binary values (either of the two,
lines joined). Prints each file that holds one and exits 1; exit 0 when no file does.
"""
import os
import re
import sys

# A registry file's value continued on the next line: "\" at the line end, indentation after.
CONTINUATION = re.compile(rb"\\\r?\n\s*")


def forms(secret):
	narrow = secret.encode("utf-8")
	wide = secret.encode("utf-16-le")
	found = [narrow, wide]
	for raw in (narrow, wide):
		found.append(",".join("%02x" % b for b in raw).encode("ascii"))
	return found


def files(paths):
	for path in paths:
		if os.path.isdir(path):
			for folder, _, names in os.walk(path):
				for name in names:
					yield os.path.join(folder, name)
		elif os.path.isfile(path):
			yield path


def registry_text(data):
	"""A registry file as text lines joined, in its own encoding (regedit writes UTF-16)."""
	if data.startswith(b"\xff\xfe"):
		data = data[2:].decode("utf-16-le", "replace").encode("utf-8")
	return CONTINUATION.sub(b"", data).lower()


def main(argv):
	secrets = [s for s in os.environ.get("FIND_SECRETS", "").splitlines() if s]
	if not secrets or len(argv) < 2:
		print(__doc__, file=sys.stderr)
		return 2
	patterns = [p for s in secrets for p in forms(s)]
	hits, count = [], 0
	for path in files(argv[1:]):
		count += 1
		with open(path, "rb") as f:
			data = f.read()
		if path.lower().endswith(".reg"):
			data = data + b"\n" + registry_text(data)
		if any(p in data for p in patterns):
			hits.append(path)
	for path in hits:
		print(f"a secret is in {path}")
	if not hits:
		print(f"no secret in {count} files")
	return 1 if hits else 0


if __name__ == "__main__":
	sys.exit(main(sys.argv))
