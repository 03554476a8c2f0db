/*
 * Holds the rules' non-template parts: seeded draws, their scaling and captions.
 */
#include "Rules.h"

namespace Rules {

Draws SeededDraws(std::uint32_t seed)
{
    return [generator = Generator(seed)]() mutable {
        return std::uint32_t(generator());
    };
}

int DrawBelow(std::uint32_t word, int n)
{
    // Widening to 64 bits prevents overflow: 0x80000000 with n = 15 gives 7.
    return int((std::uint64_t(word) * std::uint64_t(n)) >> 32);
}

const char *CaptionOf(std::int32_t value)
{
    static const char *const counts[] = {"", "1", "2", "3", "4", "5", "6", "7", "8"};
    if (value == -1)
        return "X";
    return value >= 0 && value <= 8 ? counts[value] : "";
}

} // namespace Rules
