// The schedule in exact integers.  Rates are in hundredths of a per
// cent, which hold any rate of up to two decimals (1.25 % is 125).  C's
// integer division truncates toward zero, as the program must.
//
// This is the oracle of the tests that run the program's main in-process:
// the exhaustive test and the fuzzer.  As the program exact-bonus.cpp, it
// is the oracle of the sweeps and of the documents' tables.  It uses no
// library at all, not even the C library.

#ifndef EXACT_BONUS_H
#define EXACT_BONUS_H

// Band limits, and rates in hundredths of a per cent.  Band b takes the
// amounts above limits[b - 1] up to limits[b]; band 0 takes everything up
// to limits[0], negative amounts too, and the last band everything above
// limits[4].
const long long exact_limits[] = {100000, 200000, 400000, 600000, 1000000};
const long long exact_rates[] = {1000, 750, 500, 300, 150, 100};
const int exact_bands = 6;

// The bonus on AMOUNT, truncated toward zero: the bands below its own
// pay across their whole width, its own across the part of it that the
// amount reaches.
inline long long exact_bonus(long long amount)
{
  long long base = 0;
  long long below = 0;
  int b = 0;
  for (; b < exact_bands - 1 && amount > exact_limits[b]; ++b) {
    base += (exact_limits[b] - below) * exact_rates[b] / 10000;
    below = exact_limits[b];
  }
  return base + (amount - below) * exact_rates[b] / 10000;
}

#endif // EXACT_BONUS_H
