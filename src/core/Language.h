#pragma once

// The player's language: the catalogue chosen from the languages a player prefers, and the
// game's English words given in it. A word the catalogue lacks stays English on its own.

#include <initializer_list>
#include <string>

namespace Language {

// Chooses the first language of a list, most preferred first, separated by colons, that is
// English or has a catalogue: "de_AT.UTF-8", "pt-BR:pt:en", "zh-Hans-CN". "C" and "POSIX" are
// English; a language with no catalogue passes to the next, and the last to English. Returns
// the catalogue's code, as po/LINGUAS names it, or "en".
const char *Choose(const std::string &languages);

// The code chosen, "en" until a choice.
const char *Chosen();

// Whether the chosen language is written right to left.
bool RightToLeft();

// An English word in the chosen language; xgettext collects the words from these calls.
const char *Tr(const char *english);
// The same for a count, in the plural form the catalogue's rule gives it.
const char *TrPlural(const char *singular, const char *plural, unsigned long n);

// Fills a pattern's "%s" and "%d", or "%1$s" and "%2$d" where a language reorders them, with
// the arguments, already written as text.
std::string Format(const char *pattern, std::initializer_list<std::string> arguments);

} // namespace Language
