#include "PlayerLanguage.h"

#include "Language.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

namespace {

std::string Narrow(const wchar_t *text)
{
    std::string narrow;
    for (; *text; ++text)
        narrow += *text < 128 ? static_cast<char>(*text) : '?';
    return narrow;
}

} // namespace

std::string PlayersLanguages()
{
    // A list of names ("de-DE", "en-US"), each ended by a null and the list by another.
    ULONG count = 0;
    ULONG size = 0;
    std::string languages;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::vector<wchar_t> names(size);
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
            for (const wchar_t *name = names.data(); *name; name += wcslen(name) + 1)
                languages += (languages.empty() ? "" : ":") + Narrow(name);
        }
    }
    if (languages.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                             LOCALE_NAME_MAX_LENGTH, 0)
            > 0)
            languages = Narrow(name);
    }
    return languages;
}

#else

#include <cstdlib>

// LANGUAGE's list, then the first of LC_ALL, LC_MESSAGES and LANG that is set. Read here, not in
// the core, which a page's module shares and where no environment is.
std::string PlayersLanguages()
{
    std::string languages;
    if (const char *list = std::getenv("LANGUAGE"); list && *list)
        languages = list;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char *locale = std::getenv(variable); locale && *locale) {
            languages += (languages.empty() ? "" : ":") + std::string(locale);
            break;
        }
    }
    return languages;
}

#endif
