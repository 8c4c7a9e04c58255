// The baseline for any program on the C runtime: the amount read with
// scanf("%d"), whose form bonus_calculator reads by hand, and written with
// the program's one printf("%d"), with nothing between them.  Written in
// the C that C++ shares, so that the C++ compiler builds it like the
// program, with the program's options.
#include <stdio.h>

int main()
{
    // Static, as the program's byte-order mark is: a local whose address is
    // taken gets a stack canary, which the program has none of, and the
    // loader would bind the canary's check for the baseline alone.
    static int amount = 0;

    if (scanf("%d", &amount) != 1)
        amount = 0;
    printf("%d", amount);
    return 0;
}
