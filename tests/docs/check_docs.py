#!/usr/bin/python3
"""Checks the project's documents as a reader would follow them: every relative link and anchor
in README.md, CHANGELOG.md and docs/ leads somewhere, every script a fenced command runs
exists, the README links every file in docs/, and the Debian package's changelog says for each
version what CHANGELOG.md says. Prints each fault, naming the file, the line and the link, and
exits with 1 if there is one.
Arguments: the project's folder."""

import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
SCRIPT = re.compile(r"\bbash\s+([\w./-]+\.sh)\b")


def slug(heading):
    """The anchor a Markdown renderer such as GitHub's gives a heading."""
    text = re.sub(r"`|\*\*|__", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def prose_and_code(path):
    """The file's lines outside fenced blocks, and those inside, each with its number."""
    prose, code, fenced = [], [], False
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if line.lstrip().startswith("```"):
            fenced = not fenced
        elif fenced:
            code.append((number, line))
        else:
            prose.append((number, line))
    return prose, code


def anchors(path):
    seen, found = {}, set()
    for _, line in prose_and_code(path)[0]:
        match = HEADING.match(line)
        if match:
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def check(root):
    faults = []
    documents = [root / "README.md", root / "CHANGELOG.md"] + sorted((root / "docs").glob("*.md"))
    linked = {}
    for document in documents:
        name = document.relative_to(root)
        prose, code = prose_and_code(document)
        for number, line in prose:
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"[a-z]+:", target):
                    continue
                path, _, anchor = target.partition("#")
                destination = (document.parent / path).resolve() if path else document
                linked.setdefault(document, set()).add(destination)
                if not destination.exists():
                    faults.append(f"{name}:{number}: the link '{target}' leads to no file")
                elif anchor and destination.suffix == ".md" and anchor not in anchors(destination):
                    faults.append(f"{name}:{number}: the link '{target}' names no heading of "
                                  f"{destination.relative_to(root)}")
        for number, line in code:
            for script in SCRIPT.findall(line):
                if not (root / script).is_file():
                    faults.append(f"{name}:{number}: the command runs '{script}', which is "
                                  "not in the project")
    readme = linked.get(root / "README.md", set())
    for document in sorted((root / "docs").glob("*.md")):
        if document.resolve() not in readme:
            faults.append(f"README.md links no '{document.relative_to(root)}'")
    faults += changelog_faults(root)
    return faults


def words(text):
    return " ".join(text.replace("`", "").split())


def changelog_faults(root):
    """Each version's entries in the Debian changelog against the same version's in
    CHANGELOG.md, compared as words."""
    ours = {}
    version = None
    for line in (root / "CHANGELOG.md").read_text(encoding="utf-8").splitlines():
        match = re.match(r"^## \[([^\]]+)\]", line)
        if match:
            version = match.group(1)
            ours[version] = []
        elif version and line.startswith("- "):
            ours[version].append(line[2:])
        elif version and ours[version] and line.startswith("  "):
            ours[version][-1] += " " + line.strip()
    faults = []
    debian = {}
    for line in (root / "data" / "changelog").read_text(encoding="utf-8").splitlines():
        match = re.match(r"^vantorex \(([^)]+)\)", line)
        if match:
            version = match.group(1)
            debian[version] = []
        elif line.startswith("  * "):
            debian[version].append(line[4:])
        elif line.startswith("    ") and debian.get(version):
            debian[version][-1] += " " + line.strip()
    for version, entries in debian.items():
        if version not in ours:
            faults.append(f"data/changelog has {version}, which CHANGELOG.md has not")
        elif [words(e) for e in entries] != [words(e) for e in ours[version]]:
            faults.append(f"data/changelog says otherwise of {version} than CHANGELOG.md")
    return faults


def main():
    faults = check(pathlib.Path(sys.argv[1]).resolve())
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("the documents' links, anchors, commands and changelogs hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
