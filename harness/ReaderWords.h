#pragma once

#include <initializer_list>
#include <map>
#include <string>

// What a screen reader is told of the board, as the checks expect to hear it. The game words it
// in src/core/Words.cpp, and harness/reader_words.py says the same for the Python checks; a
// change of wording there changes those two, and no check.
namespace ReaderWords {

// The words of another language than English, for a check of the game started in it: the
// English and its translation, a line of each, tab between, as
// `python3 harness/reader_words.py LOCALE` prints them from the catalogue.
inline std::map<std::string, std::string> &Translations()
{
    static std::map<std::string, std::string> table;
    return table;
}

inline void UseTranslations(const std::string &lines)
{
    for (std::string::size_type start = 0; start < lines.size();) {
        std::string::size_type end = lines.find('\n', start);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(start, end - start);
        const std::string::size_type tab = line.find('\t');
        if (tab != std::string::npos)
            Translations()[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
}

// An English word or pattern, translated where a table is in use and has it.
inline std::string Tr(const std::string &english)
{
    const auto found = Translations().find(english);
    return found == Translations().end() ? english : found->second;
}

// A C format's "%s" and "%d" filled in order, or as "%2$d" numbers them.
inline std::string Fill(const std::string &pattern, std::initializer_list<std::string> arguments)
{
    std::string text;
    std::size_t next = 0;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%' || at + 1 == pattern.size()) {
            text += pattern[at];
            continue;
        }
        std::size_t index = next++;
        if (pattern.compare(at + 2, 1, "$") == 0) {
            index = std::size_t(pattern[at + 1] - '1');
            at += 2;
        }
        if (index < arguments.size())
            text += arguments.begin()[index];
        ++at;
    }
    return text;
}

inline constexpr const char *Covered = "covered";
inline constexpr const char *Marked = "marked";
inline constexpr const char *Mine = "mine";
inline constexpr const char *Empty = "uncovered, empty";
inline constexpr std::size_t GlanceWidth = 12;

// "Row 3, column 7"
inline std::string Place(int row, int column)
{
    return Fill(Tr("Row %d, column %d"), {std::to_string(row), std::to_string(column)});
}

// "Row 3, column 7: uncovered, 2"; a state that is one of the words above is translated.
inline std::string Name(int row, int column, const std::string &state)
{
    return Fill(Tr("%s: %s"), {Place(row, column), Tr(state)});
}

// An uncovered cell's state: its number, or "empty".
inline std::string Uncovered(const std::string &caption)
{
    return Fill(Tr("uncovered, %s"), {caption});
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
