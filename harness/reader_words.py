"""What a screen reader is told of the board, as the checks expect to hear it. The game words it
in src/core/Words.cpp; a change of wording there changes this and harness/ReaderWords.h,
and no check.

A cell is named by its place and what it shows: "Row 3, column 7: uncovered, 2". A press is
announced by the pressed cell's name, with the number of cells a spread uncovered:
"Row 1, column 1: uncovered, empty; 12 cells uncovered". A review reads a cell's glance, padded
to one width: "covered     ", "marked-3    "."""

import re

COVERED = "covered"
MARKED = "marked"
MINE = "mine"
UNCOVERED = "uncovered"
EMPTY = UNCOVERED + ", empty"
# Every state a cell can be named with.
STATE = re.compile(r"^(%s|%s|%s)(?:, (empty|%s|\d))?$|^%s$"
                   % (COVERED, MARKED, UNCOVERED, MINE, MINE))
# The state of a cell just uncovered, and what a press adds for a spread, as patterns.
UNCOVERED_STATE = r"(%s, (\d|empty)|%s)" % (UNCOVERED, MINE)
SPREAD = r"; \d+ cells? %s" % UNCOVERED
GLANCE_WIDTH = 12


def place(row, column):
    return "Row %d, column %d" % (row, column)


def name(row, column, state):
    return "%s: %s" % (place(row, column), state)


def uncovered(caption):
    """An uncovered cell's state: its number, or "empty"."""
    return "%s, %s" % (UNCOVERED, caption)


def spread(opened):
    """What a press's announcement adds for the cells it uncovered beside the pressed one."""
    if not opened:
        return ""
    return "; 1 cell uncovered" if opened == 1 else "; %d cells uncovered" % opened


def announcement(cell_name, opened=0):
    return cell_name + spread(opened)


def glance(state):
    """A cell's text, as a review reads it: its state in one word, padded."""
    return state.replace("uncovered, ", "").replace(", ", "-").ljust(GLANCE_WIDTH)
