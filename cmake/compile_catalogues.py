"""Compiles the catalogues in po/ into C++ for src/core: the words each language gives the
game's own code and the rule of its plural forms, so that the game and the web page's module
carry their languages inside them, with no libintl and no file to find at run time.

    compile_catalogues.py PO_DIR OUTPUT

Only the messages of the game's code (those whose references lie in src/ or web/) are taken; a
fuzzy or untranslated message is left out, and the game says it in English."""

import os
import re
import sys

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
# What a Plural-Forms expression may hold: it is C, and becomes C++ as it stands.
PLURAL_EXPRESSION = re.compile(r"^[n0-9\s()?:%<>=!&|+\-*/]+$")


def unquote(text):
    text = text.strip()
    if not (text.startswith('"') and text.endswith('"')):
        raise ValueError("not a quoted string: " + text)
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(1)), text[1:-1])


def entries(path):
    """Each message of a .po file as a dict: its references, flags and strings."""
    entry, key = {"refs": [], "flags": []}, None
    with open(path, encoding="utf-8") as po:
        lines = po.read().splitlines() + [""]
    for line in lines:
        line = line.strip()
        if not line or line.startswith("#~"):
            if "msgid" in entry:
                yield entry
            if not line:
                entry, key = {"refs": [], "flags": []}, None
            continue
        if line.startswith("#:"):
            entry["refs"] += line[2:].split()
        elif line.startswith("#,"):
            entry["flags"] += [flag.strip() for flag in line[2:].split(",")]
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            entry[key] += unquote(line)
        else:
            key, value = line.split(None, 1)
            entry[key] = unquote(value)


def header_field(header, name):
    for line in header.split("\n"):
        if line.startswith(name + ":"):
            return line[len(name) + 1:].strip()
    return None


def cxx(text):
    """A C++ string literal of the text's UTF-8 bytes, the bytes past ASCII in octal."""
    out = ""
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\':
            out += "\\" + char
        elif 32 <= byte < 127:
            out += char
        else:
            out += "\\%03o" % byte
    return '"' + out + '"'


def compile_catalogue(po_dir, code):
    messages, plural = [], None
    for entry in entries(os.path.join(po_dir, code + ".po")):
        if entry["msgid"] == "":
            forms = header_field(entry["msgstr"], "Plural-Forms") or ""
            match = re.search(r"plural=([^;]*)", forms)
            if not match or not PLURAL_EXPRESSION.match(match.group(1)):
                raise SystemExit("%s.po: no Plural-Forms expression to compile" % code)
            plural = match.group(1).strip()
            continue
        if "msgctxt" in entry:
            raise SystemExit("%s.po: the game's words take no context" % code)
        if "fuzzy" in entry["flags"]:
            continue
        if not any(ref.startswith(("src/", "web/")) for ref in entry["refs"]):
            continue
        if "msgid_plural" in entry:
            forms = []
            while "msgstr[%d]" % len(forms) in entry:
                forms.append(entry["msgstr[%d]" % len(forms)])
        else:
            forms = [entry["msgstr"]]
        if not all(forms) or len(forms) > 6:
            continue
        messages.append((entry["msgid"], forms))
    if plural is None:
        raise SystemExit("%s.po: no header" % code)
    return messages, plural


def main(po_dir, output):
    with open(os.path.join(po_dir, "LINGUAS"), encoding="utf-8") as linguas:
        codes = [line.split("#")[0].strip() for line in linguas]
    codes = [code for code in codes if code]
    text = ["// Compiled from po/*.po by cmake/compile_catalogues.py.",
            '#include "Catalogues.h"', "", "namespace Catalogues {", "", "namespace {", ""]
    table = []
    for code in codes:
        messages, plural = compile_catalogue(po_dir, code)
        name = re.sub(r"\W", "_", code)
        text.append("unsigned long Plural_%s([[maybe_unused]] unsigned long n)" % name)
        text.append("{")
        text.append("    return static_cast<unsigned long>(%s);" % plural)
        text.append("}")
        text.append("const Message Messages_%s[] = {" % name)
        for english, forms in messages:
            text.append("    {%s, {%s}}," % (cxx(english), ", ".join(cxx(f) for f in forms)))
        if not messages:
            text.append('    {"", {}}, // C++ has no array of none')
        text.append("};")
        text.append("")
        table.append("    {%s, Plural_%s, Messages_%s, %d}," % (cxx(code), name, name,
                                                               len(messages)))
    text += ["} // namespace", "", "const Catalogue all[] = {"] + table + ["};"]
    text += ["const std::size_t allCount = %d;" % len(codes), "", "} // namespace Catalogues", ""]
    content = "\n".join(text)
    # Written only when it changes, so that a build after an unrelated change compiles nothing.
    if os.path.exists(output):
        with open(output, encoding="utf-8") as old:
            if old.read() == content:
                return
    with open(output, "w", encoding="utf-8") as out:
        out.write(content)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
