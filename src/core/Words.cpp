#include "Words.h"

#include "Language.h"

using Language::Format;
using Language::Tr;

namespace Words {

namespace {

// A caption as a reader hears it: a number, or the mine's "X" in words.
std::string Shown(const std::string &caption)
{
    // TRANSLATORS: a cell that holds a mine, as its state or as the caption it shows.
    return caption == "X" ? Tr("mine") : caption;
}

} // namespace

std::string Place(int row, int column)
{
    // TRANSLATORS: where a cell lies; a reader hears it before the cell's state, row first.
    return Format(Tr("Row %d, column %d"), {std::to_string(row), std::to_string(column)});
}

std::string State(Rules::Rgb color, const std::string &caption)
{
    const std::string shown = Shown(caption);
    switch (color) {
    case Rules::Red:
        return Tr("mine");
    case Rules::White:
        // TRANSLATORS: an uncovered cell with no mine beside it.
        return shown.empty() ? Tr("uncovered, empty")
                             // TRANSLATORS: an uncovered cell and the number it shows.
                             : Format(Tr("uncovered, %s"), {shown});
    case Rules::Yellow:
        // TRANSLATORS: a cell that carries the player's marker, and what it shows beneath it.
        return shown.empty() ? Tr("marked") : Format(Tr("marked, %s"), {shown});
    default:
        // TRANSLATORS: a cell not yet uncovered, and what it shows.
        return shown.empty() ? Tr("covered") : Format(Tr("covered, %s"), {shown});
    }
}

std::string Glance(Rules::Rgb color, const std::string &caption)
{
    // One word a cell, as a review reads the board word by word; an uncovered cell goes without
    // saying, its number or "empty" tells it.
    const std::string shown = Shown(caption);
    switch (color) {
    case Rules::Red:
        return Tr("mine");
    case Rules::White:
        // TRANSLATORS: an uncovered cell with no mine beside it, in one word.
        return shown.empty() ? Tr("empty") : shown;
    case Rules::Yellow:
        // TRANSLATORS: a marked cell and what it shows, in one word, joined by a hyphen.
        return shown.empty() ? Tr("marked") : Format(Tr("marked-%s"), {shown});
    default:
        // TRANSLATORS: a covered cell and what it shows, in one word, joined by a hyphen.
        return shown.empty() ? Tr("covered") : Format(Tr("covered-%s"), {shown});
    }
}

std::string Name(int row, int column, Rules::Rgb color, const std::string &caption)
{
    // TRANSLATORS: a cell's name: its place, then its state.
    return Format(Tr("%s: %s"), {Place(row, column), State(color, caption)});
}

std::string Announcement(const std::string &name, int uncovered)
{
    if (uncovered <= 0)
        return name;
    const auto count = static_cast<unsigned long>(uncovered);
    // TRANSLATORS: a press: the pressed cell's name, then how many cells it uncovered besides.
    return Format(Language::TrPlural("%s; %d cell uncovered", "%s; %d cells uncovered", count),
                  {name, std::to_string(uncovered)});
}

std::string ErrorText(const std::string &message)
{
    const bool stopped = !message.empty() && message.back() == '.';
    return message + (stopped ? "" : ".")
           + "\n\nPress OK to ignore and risk data corruption.\n"
             "Press Cancel to kill the program.";
}

} // namespace Words
