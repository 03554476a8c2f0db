#pragma once

// The translations, compiled from po/*.po into Catalogues.cpp when the game is built, so that
// the game, its Windows builds and the web page's module carry every language inside them and
// look nothing up at run time.

#include <cstddef>

namespace Catalogues {

struct Message
{
    const char *english;
    // The translation, one for each plural form where the English has a plural.
    const char *forms[6];
};

struct Catalogue
{
    // As the catalogue's file is named: "de", "pt_BR", "zh_CN".
    const char *code;
    // The form the catalogue's Plural-Forms header picks for a count.
    unsigned long (*plural)(unsigned long n);
    const Message *messages;
    std::size_t count;
};

extern const Catalogue all[];
extern const std::size_t allCount;

} // namespace Catalogues
