#pragma once

#include <string>

// What a screen reader is told of the board, as the checks expect to hear it. The game words it
// in src/core/Words.cpp, and harness/reader_words.py says the same for the Python checks; a
// change of wording there changes those two, and no check.
namespace ReaderWords {

inline constexpr const char *Covered = "covered";
inline constexpr const char *Marked = "marked";
inline constexpr const char *Mine = "mine";
inline constexpr const char *Empty = "uncovered, empty";
inline constexpr std::size_t GlanceWidth = 12;

// "Row 3, column 7"
inline std::string Place(int row, int column)
{
    return "Row " + std::to_string(row) + ", column " + std::to_string(column);
}

// "Row 3, column 7: uncovered, 2"
inline std::string Name(int row, int column, const std::string &state)
{
    return Place(row, column) + ": " + state;
}

// An uncovered cell's state: its number, or "empty".
inline std::string Uncovered(const std::string &caption)
{
    return "uncovered, " + caption;
}

// A state with the caption a marked or covered cell keeps: "marked, 2", "covered, mine".
inline std::string With(const std::string &state, const std::string &caption)
{
    return state + ", " + caption;
}

// A press's announcement: the pressed cell's name, and the cells a spread uncovered beside it.
inline std::string Announcement(const std::string &name, int opened = 0)
{
    if (opened == 0)
        return name;
    return name
           + (opened == 1 ? std::string("; 1 cell uncovered")
                          : "; " + std::to_string(opened) + " cells uncovered");
}

// A cell's text as a review reads it: its state in one word, "marked-2", "empty", padded.
inline std::string Glance(std::string state)
{
    const std::string shown = "uncovered, ";
    if (state.compare(0, shown.size(), shown) == 0)
        state.erase(0, shown.size());
    const std::size_t comma = state.find(", ");
    if (comma != std::string::npos)
        state.replace(comma, 2, "-");
    return state + std::string(GlanceWidth > state.size() ? GlanceWidth - state.size() : 0, ' ');
}

} // namespace ReaderWords
