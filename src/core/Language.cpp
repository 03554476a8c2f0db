/*
 * Splits a colon-separated preference list, matches each entry to a compiled-in catalogue and
 * keeps the winner in one file-wide pointer that the lookups read. Choose sets that pointer, so
 * text fetched before it runs comes back in English. Lookups fall back to the English text passed
 * in, and Format then fills the placeholders of whichever pattern was returned.
 */
#include "Language.h"

#include "Catalogues.h"

#include <cstring>
#include <vector>

namespace Language {

namespace {

// Null stands for English, both before a choice and when no listed language has a catalogue.
const Catalogues::Catalogue *chosen = nullptr;

const Catalogues::Catalogue *Find(const std::string &code)
{
    for (std::size_t i = 0; i < Catalogues::allCount; ++i)
        if (code == Catalogues::all[i].code)
            return &Catalogues::all[i];
    return nullptr;
}

// One language of a list, as a locale ("de_AT.UTF-8@euro") or a tag ("zh-Hans-CN") gives it:
// its catalogue, or nullptr where it has none. English is found with a null catalogue too, so
// `english` tells the two apart.
const Catalogues::Catalogue *Match(std::string name, bool &english)
{
    english = false;
    name = name.substr(0, name.find_first_of(".@"));
    for (char &c : name)
        if (c == '-')
            c = '_';
    if (name == "C" || name == "POSIX") {
        english = true;
        return nullptr;
    }
    // "zh-Hans-CN" arrives here as "zh_Hans_CN" and splits into "zh", "Hans" and "CN".
    std::vector<std::string> parts;
    for (std::string::size_type start = 0;;) {
        const auto end = name.find('_', start);
        // At the last part end is npos, and substr cuts the oversized length to what remains.
        parts.push_back(name.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    std::string language = parts[0];
    // Lower case here and upper case for the region make "PT-br" compare equal to a code such as
    // "pt_BR". The ranges are spelled out, so the process locale has no say.
    for (char &c : language)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (language.empty())
        return nullptr;
    if (language == "en") {
        english = true;
        return nullptr;
    }
    std::string region;
    bool traditional = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string part = parts[i];
        for (char &c : part)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        // Four letters are taken as a script, and the first part of another length as the region;
        // later ones are ignored.
        if (part.size() == 4)
            traditional = part == "HANT";
        else if (region.empty())
            region = part;
    }
    // The only Chinese catalogue is in the simplified script, which readers of the traditional
    // one may not take for their own.
    if (language == "zh" && (traditional || region == "TW" || region == "HK" || region == "MO"))
        return nullptr;
    // With no region this looks for "de_", which falls through to the plain "de" below.
    if (const auto *exact = Find(language + "_" + region))
        return exact;
    if (const auto *plain = Find(language))
        return plain;
    // Another country's catalogue of the same language: Portuguese speakers read Brazil's.
    for (std::size_t i = 0; i < Catalogues::allCount; ++i) {
        const std::string code = Catalogues::all[i].code;
        // The underscore is part of the comparison, so a short language code can't match a longer
        // one that merely begins with the same letters.
        if (code.compare(0, language.size() + 1, language + "_") == 0)
            return &Catalogues::all[i];
    }
    return nullptr;
}

const Catalogues::Message *Lookup(const char *english)
{
    if (!chosen)
        return nullptr;
    for (std::size_t i = 0; i < chosen->count; ++i)
        if (std::strcmp(chosen->messages[i].english, english) == 0)
            return &chosen->messages[i];
    return nullptr;
}

} // namespace

const char *Choose(const std::string &languages)
{
    chosen = nullptr;
    // The <= gives an empty list or a trailing colon one pass with an empty entry, which matches
    // nothing. After the last entry start becomes size + 1 and ends the loop.
    for (std::string::size_type start = 0; start <= languages.size();) {
        auto end = languages.find(':', start);
        if (end == std::string::npos)
            end = languages.size();
        bool english = false;
        const auto *catalogue = Match(languages.substr(start, end - start), english);
        // English stops the search with a null catalogue, so in "en:de" the German one is not
        // reached.
        if (catalogue || english) {
            chosen = catalogue;
            break;
        }
        start = end + 1;
    }
    return Chosen();
}

const char *Chosen()
{
    return chosen ? chosen->code : "en";
}

bool RightToLeft()
{
    const std::string code = Chosen();
    const std::string language = code.substr(0, code.find('_'));
    for (const char *written : {"ar", "fa", "he", "ur"})
        if (language == written)
            return true;
    return false;
}

const char *Tr(const char *english)
{
    const auto *message = Lookup(english);
    return message && message->forms[0] ? message->forms[0] : english;
}

const char *TrPlural(const char *singular, const char *plural, unsigned long n)
{
    if (const auto *message = Lookup(singular)) {
        // A successful Lookup implies that chosen is set, so it needs no check here.
        const unsigned long form = chosen->plural(n);
        // The bound keeps the rule's result inside forms[6]; a missing form falls back to English,
        // where only 1 is singular.
        if (form < 6 && message->forms[form])
            return message->forms[form];
    }
    return n == 1 ? singular : plural;
}

std::string Format(const char *pattern, std::initializer_list<std::string> arguments)
{
    std::string text;
    std::size_t next = 0;
    for (const char *at = pattern; *at; ++at) {
        if (*at != '%') {
            text += *at;
            continue;
        }
        const char *spec = at + 1;
        if (*spec == '%') {
            text += '%';
            at = spec;
            continue;
        }
        // A numbered placeholder also advances next, though its own index replaces the one taken
        // here. With "%2$s: %1$s" and {"a", "b"} the result is "b: a".
        std::size_t index = next++;
        if (*spec >= '1' && *spec <= '9' && spec[1] == '$') {
            index = static_cast<std::size_t>(*spec - '1');
            spec += 2;
        }
        // A pattern that ends inside a placeholder stops here, before the loop could step past the
        // terminator.
        if (!*spec)
            break;
        if (index < arguments.size())
            text += arguments.begin()[index];
        at = spec; // the conversion itself, "s" or "d"
    }
    return text;
}

} // namespace Language
