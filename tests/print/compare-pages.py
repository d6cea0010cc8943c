#!/usr/bin/env python3
"""Compares the lines a print job was meant to print with the text of its PDF.

	compare-pages.py EXPECTED ACTUAL

EXPECTED holds UTF-8 lines, pages separated by form feeds; ACTUAL is pdftotext -layout output.
Lines are compared without surrounding white space; empty lines do not count. Exit code 1 and a
description of the first difference when they differ.
"""
import sys


def pages(path):
	with open(path, encoding="utf-8") as f:
		text = f.read()
	result = [[l.strip() for l in page.splitlines() if l.strip()] for page in text.split("\f")]
	while result and not result[-1]:
		result.pop()
	return result


expected = pages(sys.argv[1])
actual = pages(sys.argv[2])
if expected != actual:
	for n in range(max(len(expected), len(actual))):
		e = expected[n] if n < len(expected) else []
		a = actual[n] if n < len(actual) else []
		if e != a:
			print(f"page {n + 1}: expected {len(e)} lines, got {len(a)}", file=sys.stderr)
			for i in range(max(len(e), len(a))):
				el = e[i] if i < len(e) else "<none>"
				al = a[i] if i < len(a) else "<none>"
				if el != al:
					print(f"  line {i + 1}: expected {el!r}, got {al!r}", file=sys.stderr)
					break
	sys.exit(1)
print(f"{len(expected)} pages, {sum(len(p) for p in expected)} lines as expected", file=sys.stderr)
