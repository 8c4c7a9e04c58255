// bonus_calculator: read one whole-number amount from standard input and
// write the bonus due on it under a fixed six-band schedule.

// The C headers, not <cstdio> and its kin: the static build's C library,
// musl, comes without the C++ standard library, and the program needs
// nothing from it.
#include <errno.h>
#include <float.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>

// The bonus is formed in binary64 and truncated.  With every product and
// every sum rounded to the nearest double, that gives the exact figure
// truncated toward zero for every int amount.  x87 code keeps extended
// precision between steps and gets the band tops wrong (200000 would pay
// 17499), so refuse to build where doubles are evaluated in a wider format.
static_assert(FLT_EVAL_METHOD == 0,
              "double arithmetic must be evaluated in double; "
              "on 32-bit x86 build with -msse2 -mfpmath=sse");
static_assert(INT_MAX == 2147483647 && INT_MIN == -INT_MAX - 1,
              "amounts and bonuses are 32-bit signed integers");

int main()
{
    // Band limits: a band takes the amounts above the limit below it, up to
    // and including its own.
    const int limit1 = 100000;
    const int limit2 = 200000;
    const int limit3 = 400000;
    const int limit4 = 600000;
    const int limit5 = 1000000;

    // Rates, as the doubles nearest to 10 %, 7.5 %, 5 %, 3 %, 1.5 % and 1 %.
    const double rate0 = 0.1;
    const double rate1 = 0.075;
    const double rate2 = 0.05;
    const double rate3 = 0.03;
    const double rate4 = 0.015;
    const double rate5 = 0.01;

    // What bands 1 to 4 pay across their whole width.  Band 0 pays 10000,
    // which is the base of band 1.
    const double full1 = 7500.0;
    const double full2 = 10000.0;
    const double full3 = 6000.0;
    const double full4 = 6000.0;

    // A band's base is the bonus already earned at its lower limit.  Every
    // sum is a whole number, so the truncation takes nothing off.
    const int base1 = 10000;
    const int base2 = static_cast<int>(base1 + full1);
    const int base3 = static_cast<int>(base2 + full2);
    const int base4 = static_cast<int>(base3 + full3);
    const int base5 = static_cast<int>(base4 + full4);

    // A reader that has gone away makes the write fail, to be reported
    // like any other failed write, not a signal that ends the program
    // unheard; Windows has no such signal.
#ifdef SIGPIPE
    signal(SIGPIPE, SIG_IGN);
#endif

    // The amount has the form scanf("%d") takes: white space, an optional
    // sign, decimal digits, stopping at the first character that cannot
    // continue the number.  It is read by hand because C leaves "%d" of
    // digits beyond the int range undefined, and C libraries differ on
    // them, some wrapping and some clamping, even one library from one
    // processor to another; here they clamp to the nearest end of the
    // range on every target, and input with no number at all is the
    // amount 0.
    int c = getchar();
    // A UTF-8 byte-order mark at the very start is no part of the number:
    // PowerShell sends one before piped text, and editors save one at the
    // head of a file.  Only the whole mark, and only there, is skipped;
    // part of one holds no number, like a sign with no digits after it.
    // Static, not on the stack: an array there gets a stack canary, whose
    // guard on aarch64 lives in the dynamic loader, and the program would
    // then need ld.so by name beside the C library.
    static const int mark[] = {0xEF, 0xBB, 0xBF};
    int marked = 0;
    while (marked < 3 && c == mark[marked]) {
        c = getchar();
        ++marked;
    }
    bool negative = false;
    long long magnitude = 0;
    if (marked == 0 || marked == 3) {
        while (c == ' ' || (c >= '\t' && c <= '\r'))
            c = getchar();
        negative = c == '-';
        if (c == '-' || c == '+')
            c = getchar();
        const long long most = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
        while (c >= '0' && c <= '9') {
            if (magnitude < most)
                magnitude = magnitude * 10 + (c - '0');
            c = getchar();
        }
        if (magnitude > most)
            magnitude = most;
    }
    // The end of the input ends the number, but a failed read (a closed
    // standard input, a directory, an I/O error) gives no amount, and the
    // bonus on 0 would pass the failure off as a result.  errno still
    // holds what the failed read set: nothing has been called since.
    if (c == EOF && ferror(stdin)) {
        fprintf(stderr, "bonus_calculator: cannot read the amount: %s\n", strerror(errno));
        return 1;
    }
    // Like scanf, leave the rest, from the character that ended the number
    // on, for whoever reads standard input next.
    if (c != EOF)
        ungetc(c, stdin);
    const int amount = static_cast<int>(negative ? -magnitude : magnitude);

    // The excess over a lower limit never overflows, since the amount lies
    // above it; the only conversion back to int is the final truncation.
    int bonus;
    if (amount <= limit1)
        bonus = static_cast<int>(amount * rate0);
    else if (amount > limit1 && amount <= limit2)
        bonus = static_cast<int>((amount - limit1) * rate1 + base1);
    else if (amount > limit2 && amount <= limit3)
        bonus = static_cast<int>((amount - limit2) * rate2 + base2);
    else if (amount > limit3 && amount <= limit4)
        bonus = static_cast<int>((amount - limit3) * rate3 + base3);
    else if (amount > limit4 && amount <= limit5)
        bonus = static_cast<int>((amount - limit4) * rate4 + base4);
    else
        bonus = static_cast<int>((amount - limit5) * rate5 + base5);

    // A bonus that did not reach standard output in full is a failure,
    // whether printf or the flush found it: some C runtimes (Wine's among
    // them) mark the stream's error in printf and then flush without
    // complaint, so the error flag decides.
    printf("%d", bonus);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "bonus_calculator: cannot write the bonus: %s\n", strerror(errno));
        return 1;
    }
    return 0;
}
