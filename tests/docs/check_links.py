#!/usr/bin/env python3
"""Every relative link of the repository's manuals leads to a file of the
repository: README.md, docs/*.md, bench/README.md and the Ansible role's
README.md. A link with a #fragment into a Markdown file must also name one
of that file's headings (as the link's target renders them: lower case,
punctuation dropped, blanks as hyphens). Links to web addresses are not
followed. Links inside code (fenced blocks, `inline`) are not links.

  check_links.py REPO_ROOT           checks the manuals, exit 1 on a broken link
  check_links.py --self-test         checks the checker on small cases
"""
import os
import re
import sys
import tempfile

MANUALS = ["README.md", "bench/README.md", "deploy/ansible/roles/tarvel04/README.md"]
MANUAL_FOLDERS = ["docs"]

INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_DEF = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
FENCE = re.compile(r"^\s{0,3}(```|~~~)")
INLINE_CODE = re.compile(r"(`+).*?\1")
HEADING = re.compile(r"^\s{0,3}#{1,6}\s+(.*?)\s*#*\s*$")


def prose_lines(text, keep_code=False):
    """The lines outside fenced code blocks, with inline code blanked out
    (kept with keep_code)."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line if keep_code else INLINE_CODE.sub("", line)


def links(text):
    """(line number, target) of every link and image in the text."""
    for number, line in prose_lines(text):
        for match in INLINE_LINK.finditer(line):
            yield number, match.group(1)
        definition = REFERENCE_DEF.match(line)
        if definition:
            yield number, definition.group(1)


def slug(heading):
    """The fragment a heading gets: its text without markup, lower case,
    punctuation other than hyphens and underscores dropped, blanks as hyphens."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = text.replace("`", "").replace("*", "").lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(text):
    seen = {}
    result = set()
    for _, line in prose_lines(text, keep_code=True):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(1))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else f"{base}-{count}")
    return result


def is_external(target):
    return re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", target) is not None


def problem(root, manual, target):
    """Why the link `target` of the file `manual` is broken, or None."""
    if not target or is_external(target):
        return None if target else "empty link"
    path, _, fragment = target.partition("#")
    if path.startswith("/"):
        return "absolute path: a link must be relative to the file"
    here = os.path.dirname(manual)
    resolved = os.path.normpath(os.path.join(here, path)) if path else manual
    real_root = os.path.realpath(root)
    real = os.path.realpath(resolved)
    if os.path.commonpath([real_root, real]) != real_root:
        return "leads outside the repository"
    if not os.path.exists(resolved):
        return "no such file"
    if fragment and resolved.endswith(".md") and os.path.isfile(resolved):
        with open(resolved, encoding="utf-8") as f:
            if fragment not in anchors(f.read()):
                return f"no heading #{fragment} in {os.path.relpath(resolved, root)}"
    return None


def manuals(root):
    found = [os.path.join(root, m) for m in MANUALS]
    for folder in MANUAL_FOLDERS:
        full = os.path.join(root, folder)
        if os.path.isdir(full):
            found += sorted(os.path.join(full, n) for n in os.listdir(full) if n.endswith(".md"))
    return found


def check(root):
    failures = []
    for manual in manuals(root):
        name = os.path.relpath(manual, root)
        if not os.path.isfile(manual):
            failures.append(f"{name}: the manual is missing")
            continue
        with open(manual, encoding="utf-8") as f:
            text = f.read()
        for number, target in links(text):
            why = problem(root, manual, target)
            if why:
                failures.append(f"{name}:{number}: ({target}) {why}")
    return failures


def self_test():
    cases = [
        # (name, target, files of the repository, broken?)
        ("file beside", "b.md", {"b.md": "# B\n"}, False),
        ("missing file", "c.md", {}, True),
        ("folder", "sub/", {"sub/x.txt": ""}, False),
        ("heading", "b.md#two-words", {"b.md": "## Two words\n"}, False),
        ("heading with code and punctuation", "b.md#the-journal-status---json",
         {"b.md": "## The journal: `status --json`\n"}, False),
        ("missing heading", "b.md#nothing", {"b.md": "# Else\n"}, True),
        ("own heading", "#self", {}, False),
        ("outside the repository", "../outside.md", {}, True),
        ("absolute path", "/etc/passwd", {}, True),
        ("web address", "https://example.invalid/x", {}, False),
    ]
    failed = 0
    for name, target, files, broken in cases:
        with tempfile.TemporaryDirectory() as root:
            manual = os.path.join(root, "a.md")
            with open(manual, "w", encoding="utf-8") as f:
                f.write("# Self\n")
            for rel, content in files.items():
                full = os.path.join(root, rel)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(content)
            got = problem(root, manual, target) is not None
            if got != broken:
                failed += 1
                print(f"FAIL {name}: {target} broken={got}, expected {broken}")
    text = "[a](one.md) `[b](code.md)`\n```\n[c](fenced.md)\n```\n![d](pic.png \"title\")\n[e]: ref.md\n"
    found = [t for _, t in links(text)]
    if found != ["one.md", "pic.png", "ref.md"]:
        failed += 1
        print(f"FAIL links outside code: {found}")
    if anchors("# A\n# A\n") != {"a", "a-1"}:
        failed += 1
        print("FAIL repeated headings")
    print("self-test:", "failed" if failed else "passed")
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 64
    failures = check(argv[1])
    for line in failures:
        print(line)
    print(f"{len(manuals(argv[1]))} manuals, {len(failures)} broken links")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
