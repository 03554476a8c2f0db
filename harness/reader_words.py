"""What a screen reader is told of the board, as the checks expect to hear it. The game words it
in src/core/Words.cpp; a change of wording there changes this and harness/ReaderWords.h,
and no check.

A cell is named by its place and what it shows: "Row 3, column 7: uncovered, 2". A press is
announced by the pressed cell's name, with the number of cells a spread uncovered:
"Row 1, column 1: uncovered, empty; 12 cells uncovered". A review reads a cell's glance, padded
to one width: "covered     ", "marked-3    ".

The module's own names are the English words. in_language gives the same words in another
language, translated by Python's own gettext from the catalogue in po/, so that what the game
compiled in is held to what the catalogue says, plural rule and all."""

import gettext
import os
import re
import subprocess
import tempfile

PO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "po")
GLANCE_WIDTH = 12


def c_format(pattern, *arguments):
    """Fills a C format's "%s" and "%d", or "%2$d" where a language reorders them."""
    count = iter(range(len(arguments)))

    def fill(match):
        if match.group(2) == "%":
            return "%"
        index = int(match.group(1)) - 1 if match.group(1) else next(count)
        return str(arguments[index])
    return re.sub(r"%(?:(\d)\$)?([sd%])", fill, pattern)


class Words:
    """The reader's words in one language, from a gettext translation (None for English)."""

    def __init__(self, translation=None):
        translation = translation or gettext.NullTranslations()
        self._ = translation.gettext
        self._plural = translation.ngettext
        self.COVERED = self._("covered")
        self.MARKED = self._("marked")
        self.MINE = self._("mine")
        self.EMPTY = self._("uncovered, empty")
        # The state of a cell just uncovered, as a pattern.
        self.UNCOVERED_STATE = "(%s|%s\\d|%s)" % (re.escape(self.EMPTY),
                                                re.escape(self.uncovered("")), re.escape(self.MINE))

    def place(self, row, column):
        return c_format(self._("Row %d, column %d"), row, column)

    def name(self, row, column, state):
        return c_format(self._("%s: %s"), self.place(row, column), state)

    def uncovered(self, caption):
        """An uncovered cell's state: its number, or "empty"."""
        return c_format(self._("uncovered, %s"), caption)

    def announcement(self, cell_name, opened=0):
        if not opened:
            return cell_name
        return c_format(self._plural("%s; %d cell uncovered", "%s; %d cells uncovered", opened),
                        cell_name, opened)

    def glance(self, state):
        """A cell's text, as a review reads it: its state in one word, padded."""
        ones = {self.COVERED: self.COVERED, self.MARKED: self.MARKED, self.MINE: self.MINE,
                self.EMPTY: self._("empty")}
        word = ones.get(state, state)
        # A state with a caption: "uncovered, 2" is "2", "marked, 2" is "marked-2".
        shapes = [(self._("uncovered, %s"), "%s"), (self._("marked, %s"), self._("marked-%s")),
                  (self._("covered, %s"), self._("covered-%s"))]
        for named, one in shapes:
            pattern = re.escape(c_format(named, "\0")).replace(re.escape("\0"), "(.+)")
            match = re.fullmatch(pattern, state)
            if state not in ones and match:
                word = c_format(one, match.group(1))
                break
        return word.ljust(GLANCE_WIDTH)


def in_language(locale):
    """The words of the catalogue a locale ("de_DE.UTF-8", "ar") finds, by its language."""
    language = re.split(r"[.@]", locale)[0]
    for code in (language, language.split("_")[0]):
        path = os.path.join(PO, code + ".po")
        if os.path.exists(path):
            with tempfile.TemporaryDirectory() as folder:
                mo = os.path.join(folder, code + ".mo")
                subprocess.run(["msgfmt", "-o", mo, path], check=True)
                with open(mo, "rb") as compiled:
                    return Words(gettext.GNUTranslations(compiled))
    raise ValueError("no catalogue in po/ for " + locale)


# The words harness/ReaderWords.h translates, for a check of the game in another language.
TABLE = ["covered", "marked", "mine", "uncovered, empty", "uncovered, %s", "Row %d, column %d",
         "%s: %s"]

ENGLISH = Words()
COVERED = ENGLISH.COVERED
MARKED = ENGLISH.MARKED
MINE = ENGLISH.MINE
UNCOVERED = "uncovered"
EMPTY = ENGLISH.EMPTY
# Every state a cell can be named with, in English.
STATE = re.compile(r"^(%s|%s|%s)(?:, (empty|%s|\d))?$|^%s$"
                   % (COVERED, MARKED, UNCOVERED, MINE, MINE))
UNCOVERED_STATE = ENGLISH.UNCOVERED_STATE
# What a press adds for a spread, as a pattern.
SPREAD = r"; \d+ cells? %s" % UNCOVERED
place = ENGLISH.place
name = ENGLISH.name
uncovered = ENGLISH.uncovered
announcement = ENGLISH.announcement


def spread(opened):
    """What a press's announcement adds for the cells it uncovered beside the pressed one."""
    return ENGLISH.announcement("", opened)


def glance(state):
    return ENGLISH.glance(state)


if __name__ == "__main__":
    # Prints the table harness/ReaderWords.h reads for a locale: "English<tab>translation".
    import sys
    words = in_language(sys.argv[1])
    for english in TABLE:
        print("%s\t%s" % (english, words._(english)))
