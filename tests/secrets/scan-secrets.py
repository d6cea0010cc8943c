#!/usr/bin/env python3
"""The passwords typed at connect time during the test run must not be in anything the run leaves:
message box texts, trace logs, the settings stores (the Wine registry, ini files), the statement
histories (*.history: the tests keep theirs in the scratch folder, the program its own beside its ini
file or in the prefix's application data folder), CSV and query files, the black-box runs' files,
print jobs. The tests note there the values they give to query parameters too: those must not reach
a history either. Runs after every other test (ctest fixture cleanup).

The passwords: the test servers' (ORVID_TEST_PG_PASSWORD, ORVID_TEST_MARIADB_PASSWORD) and those the
tests noted in typed-secrets.list of the scratch folder. They are looked for as UTF-8 and as UTF-16LE bytes.
"""
import os
import subprocess
import sys

scratch = os.environ.get("ORVID_TEST_TMP_UNIX", "")
build = os.environ.get("ORVID_SCAN_BUILD", "")
prefix = os.environ.get("WINEPREFIX", "")
prints = os.environ.get("ORVID_TEST_PRINT_DIR", "")
if not scratch or not build:
	print("[scan-secrets] skipped: run under scripts/test.sh", file=sys.stderr)
	sys.exit(77)

secrets_file = os.path.join(scratch, "typed-secrets.list")
secrets = set()
for name in ("ORVID_TEST_PG_PASSWORD", "ORVID_TEST_MARIADB_PASSWORD"):
	if os.environ.get(name):
		secrets.add(os.environ[name])
if os.path.exists(secrets_file):
	with open(secrets_file, encoding="utf-8", errors="replace") as f:
		secrets.update(line.rstrip("\n") for line in f if line.strip())
# Short ones would be found by chance.
secrets = {s for s in secrets if len(s) >= 5}
patterns = [(s, p) for s in secrets for p in (s.encode("utf-8"), s.encode("utf-16-le"))]

# The harness's own configuration holds the server password on purpose (the test DSN).
harness = {os.path.realpath(p) for p in (secrets_file, os.environ.get("ODBCINI", ""))}

artifacts = []


def add_tree(root, keep=lambda path: True):
	for folder, _, names in os.walk(root):
		for name in names:
			path = os.path.join(folder, name)
			if os.path.realpath(path) not in harness and os.path.isfile(path) and keep(path):
				artifacts.append(path)


add_tree(scratch)
# What the programs and tests write beside themselves in the build: trace logs, settings, and the
# black-box runs' folders (their own prefixes' registries too).
add_tree(build, lambda p: os.path.basename(p) == "TraceLog.txt" or p.endswith((".ini", ".reg", ".csv", ".sql", ".log", ".history"))
		 and "/CMakeFiles/" not in p)
if prefix:
	add_tree(prefix, lambda p: p.endswith((".reg", ".history")))

found = []
checked = 0
for path in artifacts:
	try:
		with open(path, "rb") as f:
			data = f.read()
	except OSError:
		continue
	checked += 1
	for secret, pattern in patterns:
		if pattern in data:
			found.append((path, secret))

jobs = 0
if prints and os.path.isdir(prints):
	for name in sorted(os.listdir(prints)):
		if not name.endswith(".pdf"):
			continue
		text = subprocess.run(["pdftotext", "-layout", os.path.join(prints, name), "-"], capture_output=True).stdout
		jobs += 1
		for secret, pattern in patterns:
			if pattern in text:
				found.append((os.path.join(prints, name), secret))

for path, secret in found:
	print(f"[scan-secrets] a password typed at connect time is in {path}", file=sys.stderr)
print(f"[scan-secrets] {checked} files and {jobs} print jobs checked for {len(secrets)} passwords: "
	  f"{len(found)} found", file=sys.stderr)
sys.exit(1 if found or not secrets else 0)
