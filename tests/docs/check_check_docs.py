#!/usr/bin/python3
"""Gives the documents' check small projects that are sound but for one fault each, and shows
that it reports that fault, and only that, while the sound project passes.
Arguments: none."""

import pathlib
import sys
import tempfile

import check_docs

README = "# Demo\n\nSee [Playing](docs/playing.md#by-ear) and [the notes](CHANGELOG.md).\n"
PLAYING = ("# Playing\n\n## By ear\n\nRun `bash scripts/play.sh`:\n\n"
           "```sh\nbash scripts/play.sh\n```\n")
CHANGELOG = ("# Changelog\n\n## [1.1.0] - 2027-01-01\n\n### Added\n\n- A page for phones,\n"
             "  with touch.\n\n## [1.0.0] - 2026-12-15\n\n### Added\n\n- The game.\n")
DEBIAN = ("vantorex (1.1.0) unstable; urgency=medium\n\n  * A page for phones,\n    with touch.\n\n"
          " -- Devs <d@example.org>  Fri, 01 Jan 2027 12:00:00 +0000\n\n"
          "vantorex (1.0.0) unstable; urgency=medium\n\n  * The game.\n\n"
          " -- Devs <d@example.org>  Tue, 15 Dec 2026 12:00:00 +0000\n")

# Each row: what is wrong, the file it changes and how, and the one fault it must bring.
ROWS = [
    ("a link to no file", "README.md",
     lambda text: text.replace("(CHANGELOG.md)", "(CHANGES.md)"),
     "README.md:3: the link 'CHANGES.md' leads to no file"),
    ("a link to no heading", "README.md",
     lambda text: text.replace("#by-ear", "#by-hand"),
     "README.md:3: the link 'docs/playing.md#by-hand' names no heading of docs/playing.md"),
    ("a command that runs no script of the project", "docs/playing.md",
     lambda text: text.replace("```sh\nbash scripts/play.sh", "```sh\nbash scripts/start.sh"),
     "docs/playing.md:8: the command runs 'scripts/start.sh', which is not in the project"),
    ("a document the README does not link", "docs/building.md",
     lambda text: "# Building\n",
     "README.md links no 'docs/building.md'"),
    ("a changelog entry that says otherwise, with as many entries", "data/changelog",
     lambda text: text.replace("with touch.", "with a mouse."),
     "data/changelog says otherwise of 1.1.0 than CHANGELOG.md"),
    ("a version that only the Debian changelog has", "data/changelog",
     lambda text: text.replace("(1.1.0)", "(1.2.0)"),
     "data/changelog has 1.2.0, which CHANGELOG.md has not"),
]


def project(root):
    files = {"README.md": README, "docs/playing.md": PLAYING, "CHANGELOG.md": CHANGELOG,
             "data/changelog": DEBIAN, "scripts/play.sh": "#!/bin/bash\n"}
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder) / "sound"
        project(root)
        faults = check_docs.check(root)
        if faults:
            failures.append("the sound project was faulted: %s" % faults)
        for what, name, change, wanted in ROWS:
            root = pathlib.Path(folder) / what.replace(" ", "-")
            project(root)
            path = root / name
            path.write_text(change(path.read_text(encoding="utf-8") if path.exists() else ""),
                            encoding="utf-8")
            faults = check_docs.check(root)
            if faults != [wanted]:
                failures.append("%s: the check said %s, not [%r]" % (what, faults, wanted))
            else:
                print("ok: %s: %s" % (what, wanted))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
