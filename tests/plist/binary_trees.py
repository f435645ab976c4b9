#!/usr/bin/env python3
"""binary_trees.py make FOLDER COUNT SEED: writes COUNT random trees as binary property lists
FOLDER/tree-N.bplist, with what a binary document holds that XML round trips tend to change:
strings with CR and control characters, -0.0 and every kind of real, dates of years 1 to 9999
with and without a fraction of a second,
integers from -2^63 to 2^64-1, data of any size, keys that differ only in letter case, UIDs.

binary_trees.py check FOLDER COUNT SEED KEY: exits 0 when every FOLDER/tree-N.bplist, as the
library saved it, holds its tree exactly (values, types, key order) plus the boolean KEY at the
end of its root; otherwise prints the first difference and exits 1."""
import datetime
import math
import plistlib
import random
import struct
import sys

ALPHABET = "aAbB zZ\r\n\t&<>\"'é日😀\x01\x0b\x1f\x7f]]>"
KEY_ALPHABET = "aAbBnNmMeE &<>\r\nÉé"
EDGE_INTEGERS = [0, 1, -1, 2**31 - 1, -2**31, 2**31, 2**32, 2**63 - 1, -2**63, 2**63, 2**64 - 1]
EDGE_REALS = [0.0, -0.0, 1.5, -2.5e-300, 5e-324, 1.7976931348623157e308, float("inf"), float("-inf"),
              float("nan"), 0.1]


def text(rng, alphabet, longest):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(0, longest)))


def scalar(rng):
    kind = rng.randrange(8)
    if kind == 0:
        return text(rng, ALPHABET, 12)
    if kind == 1:
        return rng.choice(EDGE_INTEGERS) if rng.random() < 0.5 else rng.randint(-2**63, 2**64 - 1)
    if kind == 2:
        if rng.random() < 0.5:
            return rng.choice(EDGE_REALS)
        value = struct.unpack(">d", rng.getrandbits(64).to_bytes(8, "big"))[0]
        return 0.25 if math.isnan(value) else value
    if kind == 3:
        return rng.random() < 0.5
    if kind == 4:
        year = rng.choice([1, 99, 999, 1000, 1582, 1900, 1933, 2001, 2038, 2070, 9999, rng.randint(1, 9999)])
        return datetime.datetime(year, rng.randint(1, 12), rng.randint(1, 28), rng.randint(0, 23),
                                 rng.randint(0, 59), rng.randint(0, 59),
                                 rng.choice([0, 500000, rng.randint(0, 999999)]))
    if kind == 5:
        return bytes(rng.getrandbits(8) for _ in range(rng.choice([0, 1, 2, 3, 57, 300])))
    if kind == 6:
        return plistlib.UID(rng.choice([0, 1, 255, 2**32 - 1]))
    return text(rng, ALPHABET, 3)


def tree(rng, depth):
    if depth >= 4 or rng.random() < 0.45:
        return scalar(rng)
    if rng.random() < 0.5:
        return [tree(rng, depth + 1) for _ in range(rng.randint(0, 5))]
    result = {}
    for _ in range(rng.randint(0, 6)):
        key = text(rng, KEY_ALPHABET, 5)
        result[key] = tree(rng, depth + 1)
        if rng.random() < 0.3:  # the same key in other letter cases
            result[key.swapcase()] = tree(rng, depth + 1)
            result[key.upper()] = tree(rng, depth + 1)
    return result


def root(seed, n):
    rng = random.Random(seed * 100003 + n)
    value = tree(rng, 1)
    if not isinstance(value, dict) or rng.random() < 0.5:
        value = {"top": value, "CR\r\nkey": "line\rend\r\n"}
    return value


def same(a, b, where):
    if type(a) is not type(b):
        return f"{where}: {a!r} became {b!r}"
    if isinstance(a, float):
        if math.isnan(a) and math.isnan(b):
            return None
        return None if struct.pack(">d", a) == struct.pack(">d", b) else f"{where}: {a!r} became {b!r}"
    if isinstance(a, dict):
        if list(a) != list(b):
            return f"{where}: keys {list(a)!r} became {list(b)!r}"
        for k in a:
            why = same(a[k], b[k], f"{where}:{k!r}")
            if why:
                return why
        return None
    if isinstance(a, list):
        if len(a) != len(b):
            return f"{where}: {len(a)} elements became {len(b)}"
        for i, (x, y) in enumerate(zip(a, b)):
            why = same(x, y, f"{where}:{i}")
            if why:
                return why
        return None
    return None if a == b else f"{where}: {a!r} became {b!r}"


def main():
    mode, folder, count, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    for n in range(count):
        written = plistlib.dumps(root(seed, n), fmt=plistlib.FMT_BINARY, sort_keys=False)
        # What the file holds: plistlib's writer stores equal values once, so 0.0 and -0.0 in one
        # tree come back as whichever it met first.
        expected = plistlib.loads(written)
        path = f"{folder}/tree-{n}.bplist"
        if mode == "make":
            with open(path, "wb") as f:
                f.write(written)
            continue
        with open(path, "rb") as f:
            saved = plistlib.load(f)
        if isinstance(expected, dict):
            expected[sys.argv[5]] = True
        why = same(expected, saved, f"tree {n}")
        if why:
            print(why)
            sys.exit(1)
    print(f"{count} trees {'written' if mode == 'make' else 'exact'}")


if __name__ == "__main__":
    main()
