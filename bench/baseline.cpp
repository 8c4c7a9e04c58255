// The baseline for any program on the C runtime: the amount read with
// scanf("%d"), whose form bonus_calculator reads by hand, and written with
// the program's one printf("%d"), each checked as the program checks it,
// with nothing between them.  Written in the C that C++ shares, so that
// the C++ compiler builds it like the program, with the program's options.
#include <errno.h>
#include <stdio.h>
#include <string.h>

int main()
{
    // Static, as the program's byte-order mark is: a local whose address is
    // taken gets a stack canary, which the program has none of, and the
    // loader would bind the canary's check for the baseline alone.
    static int amount = 0;

    if (scanf("%d", &amount) != 1) {
        if (ferror(stdin)) {
            fprintf(stderr, "baseline: cannot read the amount: %s\n", strerror(errno));
            return 1;
        }
        amount = 0;
    }
    printf("%d", amount);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "baseline: cannot write the amount: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}
