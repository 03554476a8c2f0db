#include "game.h"

#include "Language.h"
#include "PlainBoard.h"
#include "Words.h"

namespace {

PlainBoard board;
// The last name or error text asked for, kept until the next call.
std::string text;
// What the page writes in: an error's message, or the browser's languages.
char message[512];

} // namespace

extern "C" {

void vantorex_deal(std::uint32_t seed)
{
    board.Deal(seed);
}

int vantorex_press(int row, int column, int action)
{
    if (action != 0 && action != 1)
        return 0;
    return board.Press(row, column, action == 1 ? Rules::Action::Mark : Rules::Action::Uncover);
}

std::uint32_t vantorex_color(int row, int column)
{
    const PlainCell *cell = board.At(row, column);
    return cell ? cell->color : 0;
}

const char *vantorex_caption(int row, int column)
{
    const PlainCell *cell = board.At(row, column);
    return cell ? cell->caption.c_str() : "";
}

const char *vantorex_name(int row, int column)
{
    text = board.Name(row, column);
    return text.c_str();
}

const char *vantorex_announcement()
{
    return board.Announcement().c_str();
}

char *vantorex_message()
{
    return message;
}

int vantorex_message_size()
{
    return sizeof message;
}

const char *vantorex_error_text()
{
    message[sizeof message - 1] = '\0';
    text = Words::ErrorText(message);
    return text.c_str();
}

const char *vantorex_choose_language()
{
    message[sizeof message - 1] = '\0';
    return Language::Choose(message);
}

int vantorex_right_to_left()
{
    return Language::RightToLeft();
}

const char *vantorex_page_word(int which)
{
    using Language::Tr;
    switch (which) {
    case 0:
        // TRANSLATORS: the web page's description, as a search or a link's preview shows it.
        return Tr("A puzzle game of hidden mines");
    case 1:
        // TRANSLATORS: the board's name on the web page, as a screen reader says it.
        return Tr("The Vantorex board");
    case 2:
        // TRANSLATORS: the web page's notice once its game has ended after an error.
        return Tr("The game has ended. Reload the page to play again.");
    default:
        return "";
    }
}
}
