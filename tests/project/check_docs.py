#!/usr/bin/python3
"""Checks the project's documents as a reader would follow them: every relative link and anchor
in README.md, HACKING.md, CHANGELOG.md and docs/ leads somewhere, every script a fenced command
runs exists, the README links every file in docs/, and the Debian package's changelog says for
each version what CHANGELOG.md says. Against the code: every ctest entry, label and `VANTOREX_*`
variable the documents name exists; HACKING.md names every ctest entry with its labels, the
whole set of labels, and every variable the code reads from the environment or the CMake cache;
the release files the documents name carry the project's version; and a command that installs
packages names every package of each set the scripts install that it names one of alone.
Every path and file name the documents name in backticks, outside fenced commands, is in the
project (a name alone anywhere in it, a path from the top, the document's folder or as the end
of a path), but for what the build makes or installs and the kinds of file it makes (MADE),
and one in ../shared/ is there, where ../shared is beside the project, as CI gives it;
every CMake target named exists; the CMake version the documents ask for is the one the
top-level CMakeLists.txt requires; HACKING.md names every library of src/; and the documents'
list of the entries that run as they are, not apart from the desktop, names exactly those
outside the Windows checks.
Prints each fault, naming the file, the line and the link, and exits with 1 if there is one.
Arguments: the project's folder."""

import pathlib
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
SCRIPT = re.compile(r"\bbash\s+([\w./-]+\.sh)\b")
# A ctest entry is named in backticks in lower case with underscores; so are the CMake targets,
# and Qt's CMake commands, which begin with qt_.
ENTRY = re.compile(r"`([a-z][a-z0-9]*(?:_[a-z0-9]+)+)`")
VARIABLE = re.compile(r"\bVANTOREX_[A-Z0-9_]+\b")
# How the code reads a variable a person may set: from the environment in bash, Python or C++,
# or from the CMake cache.
SETTABLE = re.compile(r"\$\{(VANTOREX_\w+):[-?=]|environ\.get\(['\"](VANTOREX_\w+)"
                      r"|qEnvironmentVariable\w*\(\"(VANTOREX_\w+)|qgetenv\(\"(VANTOREX_\w+)"
                      r"|option\((VANTOREX_\w+)|set\((VANTOREX_\w+) [^)]*\bCACHE\b"
                      r"|\$ENV\{(VANTOREX_\w+)")
# A fixture named in prose: "the fixture `x`", "the fixtures it needs (`x` or `y`, `z`)".
FIXTURE = re.compile(r"\bfixtures?\s+(?:it needs\s+)?\(?"
                     r"((?:`[a-z][a-z0-9_]*`(?:,?\s+(?:or\s+|and\s+)?|\)|$))+)")
RELEASE_FILE = re.compile(r"\bvantorex[-_](\d+\.\d+\.\d+)")
PACKAGE_SET = re.compile(r"^(\w+_packages)=\(([^)]*)\)", re.M)
CODE_FOLDERS = ["scripts", "tests", "harness", "bench", "cmake", "src", "data", "icons", ".ci"]
# A word in backticks that names a path or a file: one with a slash, or a file's ending.
PATH_WORD = re.compile(r"[\w.-]*/[\w./-]*|[\w.-]+\.(?:md|sh|py|cpp|h|cmake|txt|js|mjs|css|html|in"
                       r"|ui|json|wxs|rc|patch|svg|png|ico|rgba|supp|desktop|xml|webmanifest|woff2"
                       r"|wasm|zip|msi|deb|exe|xz|dsc|conf|ttf)")
# What the documents name that the tree does not hold, as the build makes it, installs it or
# unpacks it: the build folders and the release folder, the looks the Windows checks save, an
# installed or unpacked prefix's folders, the files the page's build makes and those its zip
# renames, the kinds of file the builds and releases make, and a type a server sends.
MADE = re.compile(r"^(?:build/|dist/|looks/|bin/|share/|text/javascript$"
                  r"|(?:sw\.js|index\.html|vantorex\.webmanifest|LICENSE\.txt|Catalogues\.cpp)$)"
                  r"|\.(?:exe|wasm|woff2|zip|msi|deb|tar\.xz)$")
MINIMUM_CMAKE = re.compile(r"\bCMake\b[^.\n]*?\b(\d+\.\d+) or later")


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
    documents = [root / name for name in ("README.md", "HACKING.md", "CHANGELOG.md")
                 if (root / name).is_file()] + sorted((root / "docs").rglob("*.md"))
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
    for document in sorted((root / "docs").rglob("*.md")):
        if document.resolve() not in readme:
            faults.append(f"README.md links no '{document.relative_to(root)}'")
    faults += changelog_faults(root)
    faults += code_faults(root, [d for d in documents if d.name != "CHANGELOG.md"])
    return faults


def expand_foreach(text):
    """The CMake text with each foreach over a list of words written out once per word."""
    block = re.compile(r"foreach\((\w+)\s+([^)]*)\)(.*?)endforeach\(\)", re.S)
    while True:
        match = block.search(text)
        if not match:
            return text
        name, values, body = match.groups()
        copies = "".join(body.replace("${%s}" % name, value) for value in values.split())
        text = text[:match.start()] + copies + text[match.end():]


def ctest_entries(root):
    """Every ctest entry the CMake files define, with its labels."""
    entries = {}
    for path in [root / "CMakeLists.txt"] + sorted(root.glob("tests/**/CMakeLists.txt")):
        text = expand_foreach(re.sub(r"#.*", "", path.read_text(encoding="utf-8")))
        for name in re.findall(r"\b(?:add_test\(NAME|vantorex_isolated_test\(|"
                               r"vantorex_add_test\()\s*([\w${}]+)", text):
            if "$" not in name:
                entries.setdefault(name, set())
        for names, properties in re.findall(r"set_tests_properties\(([^)]*?)\s+PROPERTIES\s+"
                                            r"([^)]*)\)", text):
            labels = re.search(r"\bLABELS\s+(\"[^\"]*\"|\S+)", properties)
            for name in names.split():
                if labels and name in entries:
                    entries[name] |= set(labels.group(1).strip('"').split(";"))
    return entries


def fixtures(root):
    """Every fixture the CMake files set up."""
    found = set()
    for path in [root / "CMakeLists.txt"] + sorted(root.glob("tests/**/CMakeLists.txt")):
        text = expand_foreach(re.sub(r"#.*", "", path.read_text(encoding="utf-8")))
        found |= set(re.findall(r"\bFIXTURES_SETUP\s+([\w${}]+)", text))
    return {name for name in found if "$" not in name}


def fixture_faults(name, prose, known):
    """A fixture named in prose, as "the fixture `x`" or "fixtures (`x`, `y` ...)", is one the
    CMake files set up."""
    faults = []
    for number, line in prose:
        for names in FIXTURE.findall(line):
            for fixture in re.findall(r"`([^`]+)`", names):
                if fixture not in known:
                    faults.append(f"{name}:{number}: names the fixture '{fixture}', which no "
                                  "entry sets up")
    return faults


def layout_faults(root):
    """HACKING.md's table of folders names folders that exist, and every folder of the project
    but build folders has a row, or lies in a folder that has one."""
    hacking = root / "HACKING.md"
    if not hacking.is_file():
        return []
    faults, rows = [], set()
    for line in hacking.read_text(encoding="utf-8").splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")] if line.startswith("|") \
            else []
        if len(cells) >= 2 and re.fullmatch(r"`[\w./-]+/`(, `[\w./-]+/`)*", cells[0]):
            rows |= {f.rstrip("/") for f in re.findall(r"`([\w./-]+/)`", cells[0])}
    for folder in sorted(rows):
        if not (root / folder).is_dir():
            faults.append(f"HACKING.md's table of folders has a row for {folder}/, which is not "
                          "in the project")
    if not rows:
        return faults
    # Every top folder has a row; a folder the table breaks down into rows for some of its
    # folders has one for each.
    broken_down = {str(pathlib.PurePath(row).parent) for row in rows if "/" in row}
    for path in sorted(root.iterdir()) + sorted(p for f in broken_down if (root / f).is_dir()
                                                for p in (root / f).iterdir()):
        relative = path.relative_to(root)
        if path.is_dir() and not relative.parts[0].startswith((".", "build")) \
                and str(relative) not in rows:
            faults.append(f"HACKING.md's table of folders has no row for {relative}/")
    return faults


def cmake_files(root):
    return [root / "CMakeLists.txt"] + sorted(
        path for pattern in ("**/CMakeLists.txt", "cmake/**/*.cmake") for path in root.glob(pattern)
        if path != root / "CMakeLists.txt" and not path.relative_to(root).parts[0].startswith(
            ("build", ".")))


def cmake_targets(root, kinds=("library", "executable", "custom_target")):
    targets = set()
    for path in cmake_files(root):
        text = expand_foreach(re.sub(r"#.*", "", path.read_text(encoding="utf-8")))
        targets |= set(re.findall(r"\badd_(?:%s)\((\w+)" % "|".join(kinds), text))
        # A function that makes the target it is given, called with a literal name.
        for function, body in re.findall(r"\bfunction\((\w+)\s+target\b[^)]*\)(.*?)"
                                         r"endfunction\(\)", text, re.S):
            if re.search(r"\badd_(?:%s)\(\$\{target\}" % "|".join(kinds), body):
                for other in cmake_files(root):
                    targets |= set(re.findall(r"\b%s\((\w+)" % function,
                                              other.read_text(encoding="utf-8")))
    return targets


def game_libraries(root):
    return {name for path in sorted((root / "src").glob("**/CMakeLists.txt"))
            for name in re.findall(r"\badd_library\((\w+)", path.read_text(encoding="utf-8"))}


def tree(root):
    """Every file and folder of the project, build folders and dot folders aside, as paths
    from the top."""
    found = set()
    for path in root.rglob("*"):
        relative = path.relative_to(root)
        if not relative.parts[0].startswith(("build", ".git")):
            found.add(relative.as_posix())
    return found


def path_faults(root, name, prose, document):
    """Each path or file name a document names in backticks is in the project."""
    faults = []
    paths = tree(root)
    names = {pathlib.PurePosixPath(p).name for p in paths}
    # What CI gives beside the project, where it is there to look at.
    shared = root.parent / "shared"
    for number, line in prose:
        for span in re.findall(r"`([^`]+)`", line):
            for word in span.split():
                if (word.startswith("../shared/") and shared.is_dir()
                        and not re.search(r"[$*{}<>…%=:]", word)
                        and not (root.parent / word[3:]).exists()):
                    faults.append(f"{name}:{number}: names '{word}', which ../shared does "
                                  "not hold")
                    continue
                if (re.search(r"[$*{}<>…%=:]", word) or word.startswith(("../", "/", "~", "-"))
                        or not PATH_WORD.fullmatch(word) or MADE.search(word)
                        or re.fullmatch(r"\.[\w.]+", word)):
                    continue
                path = word.rstrip("/")
                if "/" not in path:
                    found = path in names
                else:
                    found = (path in paths or (document.parent / path).exists()
                             or any(p.endswith("/" + path) for p in paths))
                if not found:
                    faults.append(f"{name}:{number}: names '{word}', which is not in the project")
    return faults


def minimum_cmake_faults(root, name, prose):
    required = re.search(r"cmake_minimum_required\(VERSION ([0-9.]+)",
                         (root / "CMakeLists.txt").read_text(encoding="utf-8"))
    faults = []
    for number, line in prose:
        for version in MINIMUM_CMAKE.findall(line):
            if not required or version != required.group(1):
                faults.append(f"{name}:{number}: asks for CMake {version} or later, where "
                              "CMakeLists.txt requires "
                              f"{required.group(1) if required else 'no version'}")
    return faults


def plain_entries(root):
    """The entries outside the Windows checks that run as they are, not through
    vantorex_isolated_test."""
    found = set()
    for path in [root / "CMakeLists.txt"] + sorted(root.glob("tests/**/CMakeLists.txt")):
        if path.parent.name == "windows":
            continue
        text = expand_foreach(re.sub(r"#.*", "", path.read_text(encoding="utf-8")))
        # The function that runs an entry apart from the desktop is itself no plain entry.
        text = re.sub(r"function\(vantorex_isolated_test.*?endfunction\(\)", "", text, flags=re.S)
        found |= {n for n in re.findall(r"\badd_test\(NAME\s+([\w${}]+)", text) if "$" not in n}
    return found


def plain_entry_faults(root, documents):
    """The documents' sentence that lists the entries which run as they are names them all."""
    faults = []
    plain = plain_entries(root)
    for document in documents:
        text = document.read_text(encoding="utf-8")
        for paragraph in re.split(r"\n\s*\n", text):
            if "run as they are" not in paragraph:
                continue
            after = paragraph.split("run as they are", 1)[1]
            listed = set(re.findall(r"`([a-z][a-z0-9_]*)`", after))
            where = document.relative_to(root)
            for entry in sorted(plain - listed):
                faults.append(f"{where}: the entries that run as they are leave out {entry}")
            for entry in sorted(listed - plain):
                faults.append(f"{where}: the entries that run as they are name {entry}, which "
                              "runs apart from the desktop or is no entry")
    return faults


def code_text(root):
    """The project's code and data, as one text per file."""
    texts = {}
    # The documents' fault check holds small projects' text, not the project's.
    own = root / "tests" / "project" / "check_check_docs.py"
    for folder in CODE_FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if (path.is_file() and path.suffix not in (".png", ".rgba", ".ico", ".svg")
                    and path != own):
                try:
                    texts[path] = path.read_text(encoding="utf-8")
                except UnicodeDecodeError:
                    continue
    texts[root / "CMakeLists.txt"] = (root / "CMakeLists.txt").read_text(encoding="utf-8")
    return texts


def package_sets(root):
    sets, installed = {}, set()
    for path in sorted((root / "scripts").rglob("*.sh")) + sorted((root / "bench").glob("*.sh")):
        text = path.read_text(encoding="utf-8")
        for name, packages in PACKAGE_SET.findall(text):
            sets[name] = set(packages.split())
        for line in re.findall(r"ensure_packages ((?:.*\\\n)*.*)", text):
            installed |= {w for w in line.replace("\\", " ").split() if not w.startswith('"')}
    for packages in sets.values():
        installed |= packages
    return sets, installed


def code_faults(root, documents):
    faults = []
    entries = ctest_entries(root)
    targets = cmake_targets(root)
    labels = set().union(*entries.values())
    code = code_text(root)
    named_in_code = set()
    settable = set()
    for text in code.values():
        named_in_code |= set(VARIABLE.findall(text))
        for groups in SETTABLE.findall(text):
            settable |= {g for g in groups if g}
    version = re.search(r"^project\(Vantorex VERSION ([0-9.]+)",
                        (root / "CMakeLists.txt").read_text(encoding="utf-8"), re.M).group(1)
    sets, installed = package_sets(root)
    known_fixtures = fixtures(root)
    for document in documents:
        name = document.relative_to(root)
        prose, code_lines = prose_and_code(document)
        for number, line in prose:
            for entry in ENTRY.findall(line):
                if (not entry.startswith("qt_")
                        and entry not in entries.keys() | targets | known_fixtures):
                    faults.append(f"{name}:{number}: names the ctest entry or target '{entry}', "
                                  "which no CMake file defines")
        for number, line in prose + code_lines:
            for variable in VARIABLE.findall(line):
                if variable not in named_in_code:
                    faults.append(f"{name}:{number}: names {variable}, which no code uses")
            for found in RELEASE_FILE.findall(line):
                if found != version:
                    faults.append(f"{name}:{number}: names a file of version {found}, not of "
                                  f"{version}")
        faults += install_faults(name, code_lines, sets, installed)
        faults += fixture_faults(name, prose, known_fixtures)
        faults += path_faults(root, name, prose, document)
        faults += minimum_cmake_faults(root, name, prose)
    faults += plain_entry_faults(root, documents)
    faults += hacking_faults(root, entries, labels, settable)
    hacking = root / "HACKING.md"
    if hacking.is_file():
        named = set(re.findall(r"`(\w+)`", hacking.read_text(encoding="utf-8")))
        for library in sorted(game_libraries(root) - named):
            faults.append(f"HACKING.md names no library {library}, which src/ builds")
    faults += layout_faults(root)
    return faults


def install_faults(name, code_lines, sets, installed):
    """A command that installs packages names only packages the scripts install, and, for each
    set of the scripts' with a package that is in no other set, the whole set."""
    faults = []
    lines = iter(code_lines)
    for number, line in lines:
        if "apt-get install" not in line:
            continue
        while line.endswith("\\"):
            line = line[:-1] + " " + next(lines, (0, ""))[1]
        packages = {w for w in line.split("apt-get install", 1)[1].split()
                    if not w.startswith(("-", "./", "/"))}
        for package in sorted(packages - installed):
            faults.append(f"{name}:{number}: installs {package}, which no script installs")
        for set_name, members in sorted(sets.items()):
            alone = members - set().union(*(m for n, m in sets.items() if n != set_name))
            if packages & alone and not members <= packages:
                faults.append(f"{name}:{number}: installs some of {set_name} but not "
                              f"{' '.join(sorted(members - packages))}")
    return faults


def hacking_faults(root, entries, labels, settable):
    """HACKING.md's table gives every entry with its labels, its labels line every label, and
    it names every variable a person may set."""
    hacking = root / "HACKING.md"
    if not hacking.is_file():
        return ["there is no HACKING.md"]
    faults = []
    text = hacking.read_text(encoding="utf-8")
    rows = {}
    for line in text.splitlines():
        if not line.startswith("|"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        # A row may give several entries that share their labels.
        if len(cells) >= 2 and re.fullmatch(r"`[a-z0-9_]+`(, `[a-z0-9_]+`)*", cells[0]):
            for entry in re.findall(r"`([a-z0-9_]+)`", cells[0]):
                rows[entry] = set(re.findall(r"`([a-z0-9]+)`", cells[1]))
    for entry, entry_labels in sorted(entries.items()):
        if entry not in rows:
            faults.append(f"HACKING.md's table of checks has no row for {entry}")
        elif rows[entry] != entry_labels:
            faults.append(f"HACKING.md gives {entry} the labels {sorted(rows[entry])}, not "
                          f"{sorted(entry_labels)}")
    listed = re.search(r"^The labels are (.*?)(?:\n\n|\Z)", text, re.M | re.S)
    if not listed or set(re.findall(r"`([a-z0-9]+)`", listed.group(1))) != labels:
        faults.append(f"HACKING.md's line 'The labels are …' does not name exactly "
                      f"{sorted(labels)}")
    # Whole names: VANTOREX_WINE is not named by VANTOREX_WINE_INCLUDE.
    named = set(VARIABLE.findall(text))
    for variable in sorted(settable):
        if variable not in named:
            faults.append(f"HACKING.md does not name {variable}, which the code reads")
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
