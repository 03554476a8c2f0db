// The game's module with a fault put in: its first press on a cell fails as a fault of the game
// would, so that the browser checks can answer the page's error dialog. The game's own press
// is built under another name, and this one stands in for it.
#include "game.h"

#undef vantorex_press

namespace {

bool failed = false;

} // namespace

extern "C" int vantorex_press(int row, int column, int action)
{
    if (!failed) {
        failed = true;
        __builtin_trap();
    }
    return vantorex_game_press(row, column, action);
}
