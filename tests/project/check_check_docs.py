#!/usr/bin/python3
"""Gives the documents' check small projects that are sound but for one fault each, and shows
that it reports that fault, and only that (or the faults that one change brings), while the
sound project passes.
Arguments: none."""

import pathlib
import sys
import tempfile

import check_docs

README = "# Demo\n\nSee [Playing](docs/playing.md#by-ear) and [the notes](CHANGELOG.md).\n"
PLAYING = ("# Playing\n\n## By ear\n\nRun `bash scripts/play.sh`, or `tst_board` alone, with "
           "`VANTOREX_SEED` set:\n\n"
           "```sh\nsudo apt-get install g++-mingw-w64 xz-utils wixl msitools\n"
           "bash scripts/play.sh\n```\n\n"
           "It makes `vantorex-1.1.0-win32.zip` in `build/release`, with `cmake/Demo.cmake` "
           "and `session.py`; `demo_page` is the page alone. It needs CMake 3.20 or later. "
           "CI gives it the Qt in `../shared/windows/`.\n\n"
           "The entries that show no window run as they are: `tst_board`, `play_left` and "
           "`play_right`.\n")
CMAKE = ("cmake_minimum_required(VERSION 3.20)\nproject(Vantorex VERSION 1.1.0 LANGUAGES CXX)\n"
         "option(VANTOREX_FAST \"Faster\" OFF)\nadd_subdirectory(src)\n"
         "function(demo_web_page target)\n    add_custom_target(${target} ALL)\nendfunction()\n"
         "demo_web_page(demo_page)\n")
SRC_CMAKE = "add_library(vantorex_game STATIC x.cpp)\n"
TESTS_CMAKE = ("add_test(NAME tst_board COMMAND board)\n"
               "set_tests_properties(tst_board PROPERTIES FIXTURES_SETUP board)\n"
               "foreach(side left right)\n    add_test(NAME play_${side} COMMAND play)\n"
               "endforeach()\nset_tests_properties(play_left play_right PROPERTIES LABELS "
               "\"e2e;desktops\")\n")
LIB = ("windows_packages=(g++-mingw-w64 xz-utils)\ninstaller_packages=(wixl msitools)\n"
       "seed=${VANTOREX_SEED:-1}\n")
HACKING = ("# Hacking\n\nSee [Playing](docs/playing.md).\n\n| entry | labels |\n|---|---|\n"
           "| `tst_board` | |\n| `play_left`, `play_right` | `e2e`, `desktops` |\n\n"
           "The labels are `e2e` and\n`desktops`.\n\n"
           "`VANTOREX_SEED` seeds it; `VANTOREX_FAST` makes it fast; `vantorex_game` links.\n\n"
           "| folder | what |\n|---|---|\n| `cmake/`, `data/`, `docs/`, `harness/`, `scripts/`, "
           "`src/` | helpers, data, pages, the harness, commands, the game |\n"
           "| `tests/` | checks, with the fixture `board` |\n"
           "| `tests/data/` | their data, `board.json` |\n")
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
     lambda text: text.replace("\nbash scripts/play.sh\n```", "\nbash scripts/start.sh\n```"),
     "docs/playing.md:9: the command runs 'scripts/start.sh', which is not in the project"),
    ("a document the README does not link", "docs/building.md",
     lambda text: "# Building\n",
     "README.md links no 'docs/building.md'"),
    ("a changelog entry that says otherwise, with as many entries", "data/changelog",
     lambda text: text.replace("with touch.", "with a mouse."),
     "data/changelog says otherwise of 1.1.0 than CHANGELOG.md"),
    ("a version that only the Debian changelog has", "data/changelog",
     lambda text: text.replace("(1.1.0)", "(1.2.0)"),
     "data/changelog has 1.2.0, which CHANGELOG.md has not"),
    ("a ctest entry that no CMake file defines", "docs/playing.md",
     lambda text: text.replace("`tst_board` alone", "`tst_boards` alone"),
     "docs/playing.md:5: names the ctest entry or target 'tst_boards', which no CMake file "
     "defines"),
    ("an entry left out of HACKING.md's table", "tests/CMakeLists.txt",
     lambda text: text + "vantorex_isolated_test(tst_cells cells)\n",
     "HACKING.md's table of checks has no row for tst_cells"),
    ("an entry given other labels", "tests/CMakeLists.txt",
     lambda text: text.replace('LABELS "e2e;desktops"', 'LABELS "e2e;desktops;soak"'),
     ["HACKING.md gives play_left the labels ['desktops', 'e2e'], not ['desktops', 'e2e', "
      "'soak']", "HACKING.md gives play_right the labels ['desktops', 'e2e'], not ['desktops', "
      "'e2e', 'soak']", "HACKING.md's line 'The labels are …' does not name exactly "
      "['desktops', 'e2e', 'soak']"]),
    ("a labels line that leaves a label out", "HACKING.md",
     lambda text: text.replace("`e2e` and\n`desktops`.", "`e2e`."),
     "HACKING.md's line 'The labels are …' does not name exactly ['desktops', 'e2e']"),
    ("a variable that no code uses", "docs/playing.md",
     lambda text: text.replace("`VANTOREX_SEED`", "`VANTOREX_SEEDS`"),
     "docs/playing.md:5: names VANTOREX_SEEDS, which no code uses"),
    ("a variable the code reads that HACKING.md leaves out", "scripts/lib.sh",
     lambda text: text + "slow=${VANTOREX_SLOW:-0}\n",
     "HACKING.md does not name VANTOREX_SLOW, which the code reads"),
    ("a variable the code reads that HACKING.md has only inside a longer name",
     "scripts/lib.sh", lambda text: text + "fa=${VANTOREX_FA:-}\n",
     "HACKING.md does not name VANTOREX_FA, which the code reads"),
] + [
    # Every way the code reads a variable, each left out of HACKING.md in turn.
    (f"a variable read {how} that HACKING.md leaves out", name,
     lambda text, line=line: text + line,
     "HACKING.md does not name VANTOREX_SLOW, which the code reads")
    for how, name, line in [
        ("in Python", "tests/slow.py", "slow = os.environ.get('VANTOREX_SLOW', '')\n"),
        ("in C++ through Qt", "harness/Slow.cpp",
         'const bool slow = qEnvironmentVariableIsSet("VANTOREX_SLOW");\n'),
        ("in C++ through qgetenv", "src/Slow.cpp",
         'const QByteArray slow = qgetenv("VANTOREX_SLOW");\n'),
        ("as a CMake option", "CMakeLists.txt", 'option(VANTOREX_SLOW "Slower" OFF)\n'),
        ("as a CMake cache variable", "tests/CMakeLists.txt",
         'set(VANTOREX_SLOW "" CACHE PATH "Where it is slow")\n'),
        ("from CMake's environment", "cmake/Slow.cmake", "set(slow $ENV{VANTOREX_SLOW})\n"),
    ]
] + [
    ("a fixture that no entry sets up", "HACKING.md",
     lambda text: text.replace("the fixture `board`", "the fixture `boards`"),
     "HACKING.md:18: names the fixture 'boards', which no entry sets up"),
    ("a row of the layout for a folder that is not there", "HACKING.md",
     lambda text: text.replace("| `tests/data/` |", "| `tests/datas/` |"),
     ["HACKING.md:19: names 'tests/datas/', which is not in the project",
      "HACKING.md's table of folders has a row for tests/datas/, which is not in the project",
      "HACKING.md's table of folders has no row for tests/data/"]),
    ("a top folder with no row in the layout", "icons/vantorex.svg", lambda text: "<svg/>\n",
     "HACKING.md's table of folders has no row for icons/"),
    ("a folder with no row where its folder is broken down", "tests/e2e/play.py",
     lambda text: "print('play')\n", "HACKING.md's table of folders has no row for tests/e2e/"),
    ("a file of another version", "docs/playing.md",
     lambda text: text.replace("vantorex-1.1.0-", "vantorex-1.0.0-"),
     "docs/playing.md:12: names a file of version 1.0.0, not of 1.1.0"),
    ("an install that names part of a set", "docs/playing.md",
     lambda text: text.replace(" msitools\n", "\n"),
     "docs/playing.md:8: installs some of installer_packages but not msitools"),
    ("an install of a package no script installs", "docs/playing.md",
     lambda text: text.replace(" msitools\n", " msitools wine\n"),
     "docs/playing.md:8: installs wine, which no script installs"),
    ("a path in backticks that is not in the project", "docs/playing.md",
     lambda text: text.replace("`cmake/Demo.cmake`", "`cmake/DemoZip.cmake`"),
     "docs/playing.md:12: names 'cmake/DemoZip.cmake', which is not in the project"),
    ("a file name in backticks that is nowhere in the project", "docs/playing.md",
     lambda text: text.replace("`session.py`", "`sessions.py`"),
     "docs/playing.md:12: names 'sessions.py', which is not in the project"),
    ("a file name in a table that is nowhere in the project", "HACKING.md",
     lambda text: text.replace("`board.json`", "`board.yaml.json`"),
     "HACKING.md:19: names 'board.yaml.json', which is not in the project"),
    ("a target that no CMake file makes", "CMakeLists.txt",
     lambda text: text.replace("demo_web_page(demo_page)", "demo_web_page(demo_site)"),
     "docs/playing.md:12: names the ctest entry or target 'demo_page', which no CMake file "
     "defines"),
    ("another CMake than the one required", "CMakeLists.txt",
     lambda text: text.replace("VERSION 3.20)", "VERSION 3.16)"),
     "docs/playing.md:12: asks for CMake 3.20 or later, where CMakeLists.txt requires 3.16"),
    ("a library that HACKING.md leaves out", "src/CMakeLists.txt",
     lambda text: text + "add_library(vantorex_core STATIC y.cpp)\n",
     "HACKING.md names no library vantorex_core, which src/ builds"),
    ("an entry that runs as it is and is left out of the list of them", "tests/CMakeLists.txt",
     lambda text: text + "add_test(NAME web_npm COMMAND npm)\n",
     ["docs/playing.md: the entries that run as they are leave out web_npm",
      "HACKING.md's table of checks has no row for web_npm"]),
    ("a folder that the shared tools do not hold", "docs/playing.md",
     lambda text: text.replace("`../shared/windows/`", "`../shared/web/`"),
     "docs/playing.md:12: names '../shared/web/', which ../shared does not hold"),
    ("an entry in the list of those that run as they are that runs apart",
     "tests/CMakeLists.txt",
     lambda text: text.replace("add_test(NAME tst_board COMMAND board)",
                               "vantorex_isolated_test(tst_board board)"),
     "docs/playing.md: the entries that run as they are name tst_board, which runs apart from "
     "the desktop or is no entry"),
]


def project(root):
    files = {"README.md": README, "docs/playing.md": PLAYING, "CHANGELOG.md": CHANGELOG,
             "data/changelog": DEBIAN, "scripts/play.sh": "#!/bin/bash\n",
             "CMakeLists.txt": CMAKE, "src/CMakeLists.txt": SRC_CMAKE,
             "tests/CMakeLists.txt": TESTS_CMAKE,
             "scripts/lib.sh": LIB, "HACKING.md": HACKING,
             "tests/data/board.json": "{}\n", "src/x.cpp": "int x;\n",
             "harness/session.py": "print('session')\n", "cmake/Demo.cmake": "# Demo\n"}
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        # What CI gives beside the project.
        (pathlib.Path(folder) / "shared" / "windows").mkdir(parents=True)
        root = pathlib.Path(folder) / "sound"
        project(root)
        faults = check_docs.check(root)
        if faults:
            failures.append("the sound project was faulted: %s" % faults)
        for what, name, change, wanted in ROWS:
            root = pathlib.Path(folder) / what.replace(" ", "-")
            project(root)
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(change(path.read_text(encoding="utf-8") if path.exists() else ""),
                            encoding="utf-8")
            faults = check_docs.check(root)
            wanted = wanted if isinstance(wanted, list) else [wanted]
            if faults != wanted:
                failures.append("%s: the check said %s, not %r" % (what, faults, wanted))
            else:
                print("ok: %s: %s" % (what, wanted))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
