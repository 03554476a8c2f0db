#include "Words.h"

namespace Words {

std::string Place(int row, int column)
{
    return "Row " + std::to_string(row) + ", column " + std::to_string(column);
}

std::string State(Rules::Rgb color, const std::string &caption)
{
    const std::string shown = caption == "X" ? "mine" : caption;
    const auto withCaption = [&shown](const std::string &state) {
        return shown.empty() ? state : state + ", " + shown;
    };
    switch (color) {
    case Rules::Red:
        return "mine";
    case Rules::White:
        return shown.empty() ? "uncovered, empty" : withCaption("uncovered");
    case Rules::Yellow:
        return withCaption("marked");
    default:
        return withCaption("covered");
    }
}

std::string Glance(Rules::Rgb color, const std::string &caption)
{
    // An uncovered cell goes without saying: its number or "empty" tells it.
    std::string glance = State(color, caption);
    const std::string uncovered = "uncovered, ";
    if (glance.compare(0, uncovered.size(), uncovered) == 0)
        glance.erase(0, uncovered.size());
    for (std::string::size_type at; (at = glance.find(", ")) != std::string::npos;)
        glance.replace(at, 2, "-");
    return glance;
}

std::string Name(int row, int column, Rules::Rgb color, const std::string &caption)
{
    return Place(row, column) + ": " + State(color, caption);
}

std::string Announcement(const std::string &name, int uncovered)
{
    if (uncovered <= 0)
        return name;
    return name + "; " + std::to_string(uncovered)
           + (uncovered == 1 ? " cell uncovered" : " cells uncovered");
}

std::string ErrorText(const std::string &message)
{
    const bool stopped = !message.empty() && message.back() == '.';
    return message + (stopped ? "" : ".")
           + "\n\nPress OK to ignore and risk data corruption.\n"
             "Press Cancel to kill the program.";
}

} // namespace Words
