#!/usr/bin/env python3
"""Runs real plutil command lines (lines.tsv) through the built program started as `plutil` and
judges each by what its calling script needs from it.

Each line is taken as it stands in its script; the shell around the plutil call (variables, the
pipe that feeds it, what reads its output) is played by this runner: a variable that names a file
becomes a realistic file of the shape the script reads there (an Info.plist, a preferences file,
a vendor API's JSON answer), a variable key becomes a key that file holds, and text piped in
becomes that answer on standard input. A line works when plutil succeeds, prints or writes what
the script goes on to use, and leaves every file it did not name as an output as it was. A line
gives a wrong result when plutil succeeds but what it printed or wrote is not that.

    run_acceptance.py OLV_PLIST [LINES]      exit status 1 when any line gives a wrong result
"""
import json
import os
import plistlib
import re
import shlex
import subprocess
import sys
import tempfile

VERBS = ("-lint", "-p", "-convert", "-extract", "-insert", "-replace", "-remove", "-type", "-create")


def plutil_words(line):
    """The plutil call of `line` as a list of words, with what the shell around it does."""
    # A call written as an argument list (Python, Ruby, Bazel).
    listed = re.search(r"""\[\s*['"]plutil['"]\s*,(.*?)\]""", line)
    if listed:
        return ["plutil"] + [a or b for a, b in re.findall(r"""['"]([^'"]*)['"]|([A-Za-z_]\w*)""", listed.group(1))], None
    at = re.search(r"(?:^|[\s(\"'/])plutil\s", line)
    if not at:
        return None, None
    before = line[: at.start()]
    rest = line[at.start():]
    rest = rest[rest.index("plutil"):]
    # Where the call ends: a pipe, a command substitution's end, a redirection, a list operator.
    text = ""
    quote = None
    depth = 0
    i = 0
    herestring = None
    while i < len(rest):
        c = rest[i]
        if quote:
            text += c
            if c == quote:
                quote = None
            i += 1
            continue
        if c in "\"'":
            quote = c
            text += c
            i += 1
            continue
        if rest.startswith("$(", i):
            depth += 1
            text += "VAR"
            j = i + 2
            level = 1
            while j < len(rest) and level:
                level += rest[j] == "("
                level -= rest[j] == ")"
                j += 1
            i = j
            depth -= 1
            continue
        if rest.startswith("<<<", i):
            herestring = rest[i + 3:].strip().split()[0] if rest[i + 3:].strip() else ""
            break
        if c in "|;)`>" or rest.startswith("&&", i) or rest.startswith(" then", i) or rest.startswith("2>", i):
            break
        text += c
        i += 1
    text = text.replace("%s", "VAR").replace("#{", "VAR{")
    try:
        words = shlex.split(text, posix=True)
    except ValueError:
        # A call inside a string literal of another language: up to the literal's end.
        try:
            words = shlex.split(re.split(r"[\"']", text)[0], posix=True)
        except ValueError:
            return None, None
    stdin = None
    if herestring is not None or re.search(r"\|\s*(/usr/bin/)?plutil\s", before + rest[:3] if False else line[: at.start() + 8]):
        stdin = "pipe"
    return words, stdin


def is_variable(word):
    return "$" in word or "VAR" in word or "{" in word


def set_path(tree, keys, value):
    node = tree
    for i, key in enumerate(keys):
        last = i == len(keys) - 1
        nxt = None if last else keys[i + 1]
        child = value if last else ([] if nxt.isdigit() else {})
        if isinstance(node, list):
            index = int(key)
            while len(node) <= index:
                node.append({} if not last and not nxt.isdigit() else "filler")
            if last or not isinstance(node[index], (dict, list)):
                node[index] = child
            node = node[index]
        else:
            if last or key not in node:
                node[key] = child
            node = node[key]
    return tree


def split_keypath(path):
    keys = [""]
    i = 0
    while i < len(path):
        if path[i] == "\\" and i + 1 < len(path):
            keys[-1] += path[i + 1]
            i += 2
            continue
        if path[i] == ".":
            keys.append("")
        else:
            keys[-1] += path[i]
        i += 1
    return keys


def get_path(tree, keys):
    node = tree
    for key in keys:
        if isinstance(node, list):
            node = node[int(key)]
        else:
            node = node[key]
    return node


# The base documents: the shapes scripts meet.
INFO_PLIST = {
    "CFBundleIdentifier": "com.example.app",
    "CFBundleName": "Example",
    "CFBundleShortVersionString": "4.2.1",
    "CFBundleVersion": "421",
    "LSMinimumSystemVersion": "10.13",
    "CFBundleSupportedPlatforms": ["MacOSX"],
    "NSHumanReadableCopyright": "© 2024 Example",
}


def parse_document(data):
    """The tree in `data`: a property list or JSON."""
    try:
        return plistlib.loads(data)
    except Exception:
        return json.loads(data.decode())


def judge(words, stdin_kind, folder, program):
    """('works' | 'refused' | 'wrong', why)."""
    args = words[1:]
    if not args:
        return "skip", "no arguments"
    verb = args[0] if args[0] in VERBS else "-lint"
    leading = {"-convert": 1, "-create": 1, "-extract": 2, "-insert": 1, "-replace": 1, "-remove": 1, "-type": 1}.get(verb, 0)
    rest = args[1:] if args[0] in VERBS else args
    lead = rest[:leading]
    opts = rest[leading:]
    keypath = lead[0] if verb in ("-extract", "-insert", "-replace", "-remove", "-type") else None
    if keypath is not None and is_variable(keypath):
        keypath = re.sub(r'"?\$\{?[A-Za-z_][A-Za-z_0-9]*\}?"?|VAR', "SomeKey", keypath)
    fmt = lead[1] if verb == "-extract" else (lead[0] if verb in ("-convert", "-create") else None)
    value_type = None
    value = None
    out = None
    expect = None
    files = []
    i = 0
    while i < len(opts):
        w = opts[i]
        if w in ("-o", "-e"):
            out = ("o" if w == "-o" else "e", opts[i + 1] if i + 1 < len(opts) else "")
            i += 2
            continue
        if w == "-expect":
            expect = opts[i + 1]
            i += 2
            continue
        if w in ("-s", "-r", "-n", "-append", "--"):
            i += 1
            continue
        if w in ("-bool", "-integer", "-float", "-string", "-date", "-data", "-xml", "-json"):
            value_type = w[1:]
            value = opts[i + 1] if i + 1 < len(opts) else ""
            i += 2
            continue
        if w in ("-array", "-dictionary"):
            value_type = w[1:]
            i += 1
            continue
        files.append(w)
        i += 1
    if not files and stdin_kind:
        files = ["-"]
    if not files:
        return "skip", "no file"
    file_arg = files[0]
    from_stdin = file_arg == "-" or stdin_kind == "pipe"

    # The document the script reads.
    leaf = "value-1"
    if expect == "integer" or (keypath and re.search(r"(count|Count|size)$", keypath)):
        leaf = 42
    if expect == "bool" or (keypath and keypath.endswith("managed")):
        leaf = True
    tree = json.loads(json.dumps(INFO_PLIST))
    if verb in ("-extract", "-type") and keypath:
        tree = set_path({} if not keypath.split(".")[0].isdigit() else [], split_keypath(keypath), leaf)
        if isinstance(tree, dict):
            tree.update({"meta": {"source": "api", "count": 3}, "empty": None} if from_stdin else {"Other": "x"})
    if verb in ("-replace", "-remove") and keypath:
        tree = set_path(tree, split_keypath(keypath), "old")
    json_input = from_stdin or (file_arg and re.search(r"(output_file|token|temp_file|json|record|response|report)", file_arg, re.I))
    if json_input and not (verb == "-convert" and fmt == "json"):
        data = json.dumps(tree).encode()
    elif verb == "-convert" and fmt == "xml1":
        # What a script converts to XML is binary (preferences as macOS writes them) or JSON.
        data = plistlib.dumps(tree, fmt=plistlib.FMT_BINARY)
    else:
        data = plistlib.dumps(tree)

    path = os.path.join(folder, "input.plist")
    outpath = os.path.join(folder, "output")
    for p in (path, outpath, os.path.join(folder, "input.json")):
        if os.path.exists(p):
            os.remove(p)
    if verb != "-create":
        with open(path, "wb") as f:
            f.write(data)
    argv = [program]
    stdin = data if from_stdin else b""
    consumed_value = False
    for w in args:
        if w == file_arg and not from_stdin and w in files:
            argv.append(path)
        elif w == file_arg and from_stdin:
            argv.append("-")
        elif keypath is not None and w == lead[0] and verb in ("-extract", "-insert", "-replace", "-remove", "-type") and len(argv) == 2:
            argv.append(keypath)
        elif out and w == out[1] and out[0] == "o" and w != "-":
            argv.append(outpath)
        elif value is not None and w == value and not consumed_value:
            consumed_value = True
            argv.append("<dict><key>a</key><string>b</string></dict>" if value_type == "xml" and is_variable(w)
                        else "5" if value_type == "integer" and is_variable(w)
                        else "new-value" if is_variable(w) else w)
        elif is_variable(w) and w in files:
            argv.append(path)
        else:
            argv.append(w)
    if verb == "-create":
        argv[-1] = path
    before = open(path, "rb").read() if os.path.exists(path) else None
    result = subprocess.run(argv, input=stdin, capture_output=True, timeout=30)
    if result.returncode != 0:
        return "refused", result.stderr.decode(errors="replace").strip().splitlines()[0] if result.stderr else "status %d" % result.returncode
    after = open(path, "rb").read() if os.path.exists(path) else None
    named_output = verb in ("-convert", "-create", "-insert", "-replace", "-remove") and not (out and out[0] == "o")
    if not named_output and not from_stdin and after != before:
        return "wrong", "wrote over its input"

    def written():
        if out and out[0] == "o":
            return result.stdout if out[1] in ("-", "/dev/stdout") else open(outpath, "rb").read()
        if verb == "-convert" and out and out[0] == "e":
            return open(os.path.splitext(path)[0] + "." + out[1], "rb").read()
        if from_stdin and verb in ("-convert", "-insert", "-replace", "-remove"):
            return result.stdout
        if verb == "-extract":
            return result.stdout
        return after

    try:
        if verb == "-extract":
            expected = get_path(tree, split_keypath(keypath))
            got = written()
            if fmt == "raw":
                text = {True: "true", False: "false"}.get(expected, str(expected)) if not isinstance(expected, str) else expected
                want = text + ("" if "-n" in args else "\n")
                return ("works", "") if got.decode() == want else ("wrong", "printed %r" % got[:60])
            return ("works", "") if parse_document(got) == expected else ("wrong", "wrote %r" % got[:60])
        if verb == "-type":
            return ("works", "") if result.stdout.decode().strip() in ("string", "integer", "bool") else ("wrong", result.stdout)
        if verb == "-convert":
            got = written()
            if fmt == "xml1" and not got.startswith(b"<?xml"):
                return "wrong", "not XML"
            if fmt == "binary1" and not got.startswith(b"bplist00"):
                return "wrong", "not binary"
            return ("works", "") if parse_document(got) == tree else ("wrong", "a different tree")
        if verb == "-create":
            return ("works", "") if parse_document(after) == {} else ("wrong", "not an empty dict")
        if verb in ("-insert", "-replace"):
            doc = parse_document(written())
            got = get_path(doc, split_keypath(keypath))
            if value_type == "string":
                ok = got == argv[argv.index("-string") + 1]
            elif value_type == "bool":
                ok = isinstance(got, bool)
            elif value_type == "integer":
                ok = isinstance(got, int)
            else:
                ok = got is not None and got != "old"
            return ("works", "") if ok else ("wrong", "stored %r" % (got,))
        if verb == "-remove":
            doc = parse_document(written())
            try:
                get_path(doc, split_keypath(keypath))
                return "wrong", "still there"
            except (KeyError, IndexError):
                return "works", ""
        if verb == "-p":
            return ("works", "") if b"CFBundleIdentifier" in result.stdout else ("wrong", "printed nothing useful")
        return ("works", "") if b"OK" in result.stdout or "-s" in args else ("wrong", result.stdout)
    except Exception as e:  # what the script reads is not there
        return "wrong", "%s: %s" % (type(e).__name__, e)


def main():
    tool = os.path.abspath(sys.argv[1])
    lines_file = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "lines.tsv")
    counts = {}
    by_verb = {}
    wrong = []
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "plutil")
        os.symlink(tool, program)
        work = os.path.join(folder, "work")
        os.mkdir(work)
        for raw in open(lines_file, encoding="utf-8"):
            if raw.startswith("#") or not raw.strip():
                continue
            source, line = raw.rstrip("\n").split("\t", 1)
            words, stdin_kind = plutil_words(line)
            if not words:
                verdict, why = "skip", "no plutil call"
            else:
                verdict, why = judge(words, stdin_kind, work, program)
            verb = next((w for w in (words or [])[1:2] if w in VERBS), "-lint")
            counts[verdict] = counts.get(verdict, 0) + 1
            by_verb.setdefault(verb, {}).setdefault(verdict, 0)
            by_verb[verb][verdict] += 1
            if verdict != "works":
                print("%-7s %s\n        %s\n        %s" % (verdict, source, line[:150], why))
            if verdict == "wrong":
                wrong.append(source)
    total = sum(counts.values())
    print("\n| verb | works | refused | wrong | not run |\n|---|---|---|---|---|")
    for verb in sorted(by_verb):
        c = by_verb[verb]
        print("| %s | %d | %d | %d | %d |" % (verb, c.get("works", 0), c.get("refused", 0), c.get("wrong", 0), c.get("skip", 0)))
    print("| all %d lines | %d | %d | %d | %d |" % (total, counts.get("works", 0), counts.get("refused", 0),
                                                    counts.get("wrong", 0), counts.get("skip", 0)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
