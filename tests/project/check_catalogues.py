"""The catalogues in po/: the template is the one its sources give, each catalogue is complete
and passes msgfmt's checks, and each plural rule is its language's.

    check_catalogues.py ROOT [FORMS]

FORMS is a program that prints the plural form each compiled catalogue gives a count
(catalogue_forms), held to the same rules; with --faults, the check is given copies of ROOT's
catalogues wrong in one way each, and must fail each."""

import gettext
import os
import re
import shutil
import subprocess
import sys
import tempfile

COUNTS = [0, 1, 2, 3, 4, 5, 11, 12, 21, 22, 25, 100, 101, 102, 111, 112, 225]

# The plural category CLDR's rules give each count, one letter a count in the order of COUNTS:
# z zero, o one, t two, f few, m many, x other.
CLDR = {
    "de": "xoxxxxxxxxxxxxxxx",
    "nl": "xoxxxxxxxxxxxxxxx",
    "es": "xoxxxxxxxxxxxxxxx",
    "it": "xoxxxxxxxxxxxxxxx",
    "fr": "ooxxxxxxxxxxxxxxx",
    "pt_BR": "ooxxxxxxxxxxxxxxx",
    "pl": "mofffmmmmfmmmfmmm",
    "ru": "mofffmmmofmmofmmm",
    "ja": "xxxxxxxxxxxxxxxxx",
    "zh_CN": "xxxxxxxxxxxxxxxxx",
    "ar": "zotfffmmmmmxxxmmm",
}
# A catalogue numbers the categories its language has in this order, as gettext's own table of
# Plural-Forms does.
ORDER = "zotfmx"


def expected_forms(code):
    categories = CLDR[code]
    assert len(categories) == len(COUNTS), code
    used = sorted(set(categories), key=ORDER.index)
    return [used.index(category) for category in categories]


def run(*command, cwd=None):
    return subprocess.run(command, cwd=cwd, capture_output=True, text=True)


def header(path):
    """The catalogue's header, as Python's own gettext reads it."""
    with tempfile.TemporaryDirectory() as folder:
        mo = os.path.join(folder, "c.mo")
        result = run("msgfmt", "-o", mo, path)
        if result.returncode:
            return None
        with open(mo, "rb") as compiled:
            return gettext.GNUTranslations(compiled)


def check(root, forms_program=None):
    faults = []
    po = os.path.join(root, "po")
    with open(os.path.join(po, "LINGUAS")) as linguas:
        codes = [line.split("#")[0].strip() for line in linguas if line.split("#")[0].strip()]
    if sorted(codes) != sorted(CLDR):
        faults.append("LINGUAS lists %s; the plural rules are written for %s"
                      % (" ".join(codes), " ".join(sorted(CLDR))))

    # The template, made again from the sources.
    with tempfile.TemporaryDirectory() as folder:
        made = os.path.join(folder, "vantorex.pot")
        result = run("sh", os.path.join(po, "template.sh"), made)
        if result.returncode:
            faults.append("po/template.sh failed: " + result.stderr.strip())
        else:
            with open(made) as new, open(os.path.join(po, "vantorex.pot")) as old:
                if new.read() != old.read():
                    diff = run("diff", "-u", os.path.join(po, "vantorex.pot"), made).stdout
                    faults.append("po/vantorex.pot is not what its sources give; "
                                  "run po/template.sh po/vantorex.pot:\n" + diff[:2000])

    for code in codes:
        path = os.path.join(po, code + ".po")
        result = run("msgfmt", "--check", "--statistics", "-o", os.devnull, path)
        said = result.stderr.strip()
        if result.returncode or re.search(r"fuzzy|untranslated", said):
            faults.append("%s.po: %s" % (code, said))
        result = run("msgcmp", path, os.path.join(po, "vantorex.pot"))
        if result.returncode:
            faults.append("%s.po against the template: %s" % (code, result.stderr.strip()))
        translations = header(path)
        if code not in CLDR or translations is None:
            continue
        plural = translations.plural
        seen = [plural(n) for n in COUNTS]
        if seen != expected_forms(code):
            faults.append("%s.po's Plural-Forms gives %s for %s; its language's rules %s"
                          % (code, seen, COUNTS, expected_forms(code)))

    if forms_program:
        result = run(forms_program, *map(str, COUNTS))
        compiled = {}
        for line in result.stdout.splitlines():
            code, n, form = line.split()
            compiled.setdefault(code, []).append(int(form))
        for code in codes:
            if code in CLDR and compiled.get(code) != expected_forms(code):
                faults.append("the compiled %s gives %s for %s; its language's rules %s"
                              % (code, compiled.get(code), COUNTS, expected_forms(code)))
    return faults


def edit(path, old, new):
    with open(path, encoding="utf-8") as text:
        content = text.read()
    if old not in content:
        raise SystemExit("%s holds no %r to change" % (path, old))
    with open(path, "w", encoding="utf-8") as text:
        text.write(content.replace(old, new, 1))


def check_faults(root):
    """Each fault in a copy of the project's catalogues must be seen."""
    faults = {
        "a wrong Plural-Forms header": ("pl.po", "nplurals=3; plural=(n==1 ? 0 : n%10>=2",
                                        "nplurals=3; plural=(n==1 ? 0 : n%10>=3"),
        "a placeholder left out": ("de.po", '"Zeile %d, Spalte %d"', '"Zeile %d, Spalte"'),
        "a fuzzy entry": ("fr.po", '\nmsgid "marked"\n', '\n#, fuzzy\nmsgid "marked"\n'),
        "an untranslated entry": ("ru.po", 'msgstr "отмечена"', 'msgstr ""'),
        "a stale template": ("vantorex.pot", 'msgid "empty"', 'msgid "blank"'),
    }
    missed = []
    for name, (file, old, new) in faults.items():
        with tempfile.TemporaryDirectory() as copy:
            for part in ["po", "src", "data"]:
                shutil.copytree(os.path.join(root, part), os.path.join(copy, part))
            edit(os.path.join(copy, "po", file), old, new)
            if not check(copy):
                missed.append(name)
    # A compiled rule that gives the first form to every count.
    with tempfile.TemporaryDirectory() as folder:
        forms = os.path.join(folder, "forms")
        with open(forms, "w") as program:
            program.write('#!/bin/sh\nfor code in %s; do for n in "$@"; do echo "$code $n 0"; '
                          'done; done\n' % " ".join(CLDR))
        os.chmod(forms, 0o755)
        if not check(root, forms):
            missed.append("a compiled rule of one form")
    return ["the check passed a copy with " + name for name in missed]


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--faults"]
    root = args[0]
    if "--faults" in sys.argv:
        faults = check_faults(root)
    else:
        faults = check(root, args[1] if len(args) > 1 else None)
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print("each fault was seen" if "--faults" in sys.argv
          else "the catalogues are complete and their plural rules their languages'")


if __name__ == "__main__":
    main()
