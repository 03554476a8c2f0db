// Prints the plural form each compiled catalogue gives each count on the command line, one
// "code count form" a line, for check_catalogues.py to hold to the languages' own rules.

#include "Catalogues.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    for (std::size_t i = 0; i < Catalogues::allCount; ++i) {
        const Catalogues::Catalogue &catalogue = Catalogues::all[i];
        for (int arg = 1; arg < argc; ++arg) {
            const unsigned long n = std::strtoul(argv[arg], nullptr, 10);
            std::printf("%s %lu %lu\n", catalogue.code, n, catalogue.plural(n));
        }
    }
    return 0;
}
