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

std::string PlayersLanguages()
{
    return Language::FromEnvironment();
}

#endif
