#pragma once

// The game as a page that draws the board itself runs it, compiled to WebAssembly: a board of
// plain cells that plays by the rules and speaks in the words of src/core. Rows and columns
// count from 1; an action is 0 to uncover, 1 to mark. A text stays valid until the next call.

#include <cstdint>

extern "C" {
// Lays a new board, its mines drawn from MT19937 seeded with the seed given.
void vantorex_deal(std::uint32_t seed);
// Presses a cell; returns how many cells the press uncovered.
int vantorex_press(int row, int column, int action);
// What a cell shows: its colour, as 0xAARRGGBB, and its caption.
std::uint32_t vantorex_color(int row, int column);
const char *vantorex_caption(int row, int column);
// A cell's name as a reader hears it, and what the last press said.
const char *vantorex_name(int row, int column);
const char *vantorex_announcement();
// The buffer of vantorex_message_size() bytes that the page writes a text into, as UTF-8
// ended by a zero.
char *vantorex_message();
int vantorex_message_size();
// The error dialog's text for the message written.
const char *vantorex_error_text();
// The player's language, chosen from the browser's languages written, most preferred first and
// separated by colons; the code chosen, as po/LINGUAS names it ("de", "pt_BR") or "en", and
// whether it is written right to left. The page's own words are then in that language: 0 its
// description, 1 the board's name, 2 the notice of a game ended.
const char *vantorex_choose_language();
int vantorex_right_to_left();
const char *vantorex_page_word(int which);
}
