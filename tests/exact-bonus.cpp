// The oracle of the sweeps, the schedule of exact-bonus.h as a program:
//
//   exact-bonus          for each amount on standard input, one a line,
//                        the line "AMOUNT BONUS", the bonus worked out in
//                        exact integers, as the tests that run the
//                        program's main in-process have it
//   exact-bonus limits   the band limits, one a line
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
  long long amount;
  while (scanf("%lld", &amount) == 1)
    printf("%lld %lld\n", amount, exact_bonus(amount));
  return ferror(stdout) ? 1 : 0;
}
