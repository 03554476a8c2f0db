// Says that it ran, as a program of its machine's word size, and ends with a status of its own.
// Run under Wine before a build's other programs, it shows whether this machine runs that
// build's code at all: some processors and virtual machines run no 32-bit code, and there Wine's
// loader crashes on every 32-bit program.
#include <cstdio>

int main()
{
    std::printf("Windows program ran, %u-bit\n", static_cast<unsigned>(sizeof(void *) * 8));
    return 42;
}
