#!/usr/bin/env python3
"""What tests/windows/end-to-end.sh looks at in a Wine prefix, with paths
compared in any letter case, as Windows finds them.

  snapshot <folder>              the SHA-256 of every file, as JSON
  lost <sums> <folder>           files of <sums> not in <folder> unchanged
  kept <sums> <drive C>          files of <sums> in none of the package's
                                 folders (tarvel, its numbered generations,
                                 tarvel-nedovrseno*) unchanged
  carried <sums> <folder>        the user's settings and database of <sums>
                                 not in <folder> unchanged
  links <folder> Name=target...  <folder>\\Name.lnk is a shell link to target
  same-folders <drive C> <drive C>   the package's folders hold the same
                                 relative paths on both
Ends with 1 and names what is wrong when a check fails."""
import hashlib
import json
import os
import re
import sys


def snapshot(root):
    out = {}
    for d, _, files in os.walk(root):
        for f in files:
            p = os.path.join(d, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root).replace(os.sep, "/")] = hashlib.sha256(fh.read()).hexdigest()
    return out


def lower_keys(sums):
    return {k.lower(): v for k, v in sums.items()}


def missing(before, roots):
    now = [lower_keys(snapshot(r)) for r in roots]
    return [rel for rel, s in before.items() if not any(n.get(rel.lower()) == s for n in now)]


def package_roots(drive):
    pat = re.compile(r"^(\d*tarvel|tarvel-nedovrseno.*)$", re.IGNORECASE)
    return [os.path.join(drive, n) for n in os.listdir(drive) if pat.match(n) and os.path.isdir(os.path.join(drive, n))]


def is_user_data(rel):
    r = rel.lower()
    return r.startswith("baza/") or r in ("prog/user.ini", "prog/security/kovrin.ini", "prog/logo.bmp")


def find_ci(folder, name):
    for n in os.listdir(folder):
        if n.lower() == name.lower():
            return os.path.join(folder, n)
    return None


def link_ok(folder, name, target):
    path = find_ci(folder, name + ".lnk")
    if not path:
        return "no %s.lnk in %s" % (name, folder)
    data = open(path, "rb").read()
    # A shell link: header size 0x4C and the class id 00021401-0000-0000-C000-000000000046.
    if data[:4] != b"L\0\0\0" or data[4:20] != bytes.fromhex("0114020000000000c000000000000046"):
        return "%s is not a shell link" % path
    low = data.lower()
    for enc in ("utf-16-le", "cp1250"):
        if target.lower().encode(enc) in low:
            return None
    return "%s does not lead to %s" % (path, target)


def relative_names(drive):
    names = set()
    for root in package_roots(drive) + [p for p in [find_ci(drive, "TR99")] if p]:
        top = os.path.basename(root).lower()
        for d, _, files in os.walk(root):
            for f in files:
                names.add(top + "/" + os.path.relpath(os.path.join(d, f), root).replace(os.sep, "/").lower())
    return names


def report(what, items):
    if items:
        print("%s (%d):" % (what, len(items)))
        for i in sorted(items)[:40]:
            print("  " + i)
        return 1
    return 0


def main(argv):
    cmd = argv[1]
    if cmd == "snapshot":
        json.dump(snapshot(argv[2]), sys.stdout, indent=0, sort_keys=True)
        return 0
    if cmd in ("lost", "kept", "carried"):
        before = json.load(open(argv[2]))
        if cmd == "carried":
            before = {k: v for k, v in before.items() if is_user_data(k) and not os.path.basename(k).startswith(".")}
        roots = package_roots(argv[3]) if cmd == "kept" else [argv[3]]
        return report("not found unchanged in " + ", ".join(roots), missing(before, roots))
    if cmd == "links":
        wrong = [w for w in (link_ok(argv[2], *a.split("=", 1)) for a in argv[3:]) if w]
        if not wrong:
            print("  shell links: " + ", ".join(a.split("=", 1)[0] + ".lnk" for a in argv[3:]))
        return report("shortcuts", wrong)
    if cmd == "same-folders":
        a, b = relative_names(argv[2]), relative_names(argv[3])
        bad = report("only in " + argv[2], a - b) + report("only in " + argv[3], b - a)
        if not bad:
            print("  the package's folders hold the same %d files as %s" % (len(a), argv[2]))
        return bad
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
