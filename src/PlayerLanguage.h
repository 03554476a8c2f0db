#pragma once

#include <string>

// The languages the player's system prefers, most preferred first, separated by colons, as
// Language::Choose takes them: on Windows the user's interface languages, elsewhere what the
// locale's variables ask for. The game has no setting of its own.
std::string PlayersLanguages();
