#!/usr/bin/env python3
"""plistlib_compare.py PLIST JSON: exits 0 when JSON, olv-plist's canonical form of PLIST, holds
the tree Python's plistlib reads from PLIST (same keys in the same order, same types, same
values); otherwise prints the first difference and exits 1."""
import base64
import datetime
import json
import math
import plistlib
import sys


def same(value, node, where):
    (kind, content), = node.items()
    if isinstance(value, bool):
        ok = kind == "boolean" and content is value
    elif isinstance(value, dict):
        ok = kind == "dict" and [k for k, _ in content] == list(value)
        if ok:
            return all(same(value[k], v, f"{where}:{k}") for k, v in content)
    elif isinstance(value, list):
        ok = kind == "array" and len(content) == len(value)
        if ok:
            return all(same(v, n, f"{where}:{i}") for i, (v, n) in enumerate(zip(value, content)))
    elif isinstance(value, str):
        ok = kind == "string" and content == value
    elif isinstance(value, int):
        ok = kind == "integer" and int(content) == value
    elif isinstance(value, float):
        ok = kind == "real" and (float(content) == value or math.isnan(value) and math.isnan(float(content)))
    elif isinstance(value, datetime.datetime):
        ok = kind == "date" and datetime.datetime.strptime(content, "%Y-%m-%dT%H:%M:%SZ") == value
    elif isinstance(value, bytes):
        ok = kind == "data" and base64.b64decode(content, validate=True) == value
    else:
        ok = False
    if not ok:
        print(f"{where or 'root'}: plistlib reads {value!r}, olv-plist prints {node!r}")
    return ok


def main():
    with open(sys.argv[1], "rb") as f:
        tree = plistlib.load(f)
    with open(sys.argv[2], encoding="utf-8") as f:
        node = json.load(f)
    sys.exit(0 if same(tree, node, "") else 1)


if __name__ == "__main__":
    main()
