// The schedule of exact-bonus.h as a program.  It is the oracle of the
// sweeps, and gives the schedule that figures.sh renders the documents'
// tables from.
//
//   exact-bonus          for each amount on standard input, one a line,
//                        the line "AMOUNT BONUS", the bonus worked out in
//                        exact integers, as the tests that run the
//                        program's main in-process have it
//   exact-bonus limits   the band limits, one a line
//   exact-bonus schedule the bands, one a line: "LOWER UPPER RATE BASE",
//                        LOWER the limit below the band ("-" for the
//                        first), UPPER its own ("-" for the top band),
//                        RATE in hundredths of a per cent and BASE the
//                        bonus at LOWER
//
// C library only, like the program.

#ifdef _WIN32
// MinGW's own printf and scanf, which know %lld.
#define __USE_MINGW_ANSI_STDIO 1
#endif
#include "exact-bonus.h"

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
  if (argc > 1 && strcmp(argv[1], "limits") == 0) {
    for (int b = 0; b < exact_bands - 1; ++b)
      printf("%lld\n", exact_limits[b]);
    return 0;
  }
  if (argc > 1 && strcmp(argv[1], "schedule") == 0) {
    for (int b = 0; b < exact_bands; ++b) {
      if (b == 0)
        printf("-");
      else
        printf("%lld", exact_limits[b - 1]);
      if (b == exact_bands - 1)
        printf(" -");
      else
        printf(" %lld", exact_limits[b]);
      printf(" %lld %lld\n", exact_rates[b], b == 0 ? 0 : exact_bonus(exact_limits[b - 1]));
    }
    return 0;
  }
  long long amount;
  while (scanf("%lld", &amount) == 1)
    printf("%lld %lld\n", amount, exact_bonus(amount));
  return ferror(stdout) ? 1 : 0;
}
