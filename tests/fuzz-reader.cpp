// libFuzzer target: each input is the whole of standard input for one run
// of the program's own main (in-memory-stdio.h).  The amount, and where
// the rest starts after a reader like scanf("%d") has read it, are worked
// out here from the bytes alone, the bonus in exact integers, and the run
// must match: the bonus handed to printf in one call and flushed, nothing
// on standard error, the rest left from the same byte on, only the byte
// just read pushed back, SIGPIPE ignored, status 0.  Anything else
// aborts, and libFuzzer keeps the input.

#define IN_MEMORY_STDIO_CALLER
#include "exact-bonus.h"
#include "in-memory-stdio.h"

#include <stdint.h>
#include <stdlib.h>

namespace {

struct reading {
  long long amount;
  size_t rest_start;
};

bool white(unsigned char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool digit(unsigned char c)
{
  return c >= '0' && c <= '9';
}

// What a reader of one amount makes of INPUT.  A whole UTF-8 byte-order
// mark (EF BB BF) at the very start is passed over.  Part of one (EF, or
// EF BB, then anything else or the end) is no amount: the bytes of it are
// read, and the rest starts at the byte that broke it.  Then white space,
// a sign and the digits are read, up to the first byte that cannot go on;
// digits beyond the int range clamp to its nearest end.  No digits,
// amount 0.
reading read_amount(const unsigned char *input, size_t size)
{
  static const unsigned char mark[] = {0xEF, 0xBB, 0xBF};
  size_t at = 0;
  while (at < 3 && at < size && input[at] == mark[at])
    ++at;
  if (at == 1 || at == 2)
    return reading{0, at};
  while (at < size && white(input[at]))
    ++at;
  bool negative = false;
  if (at < size && (input[at] == '+' || input[at] == '-')) {
    negative = input[at] == '-';
    ++at;
  }
  // Past 2^31 the digits can only clamp; stop counting there.
  const long long ceiling = 2147483648ll;
  long long magnitude = 0;
  for (; at < size && digit(input[at]); ++at) {
    magnitude = magnitude * 10 + (input[at] - '0');
    if (magnitude > ceiling)
      magnitude = ceiling;
  }
  if (!negative && magnitude > ceiling - 1)
    magnitude = ceiling - 1;
  return reading{negative ? -magnitude : magnitude, at};
}

void show_bytes(const char *what, const unsigned char *bytes, size_t size)
{
  fprintf(stderr, "%s (%u bytes):", what, static_cast<unsigned>(size));
  for (size_t i = 0; i < size; ++i)
    fprintf(stderr, " %02x", bytes[i]);
  fprintf(stderr, "\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const reading want = read_amount(data, size);
  const long long bonus = exact_bonus(want.amount);

  in_memory_stdio_start(data, size);
  const int status = bonus_calculator_main();
  if (in_memory_run_right(status, bonus, want.rest_start))
    return 0;

  const in_memory_stdio *s = in_memory_stdio_state();
  const size_t rest_start = in_memory_stdio_rest_start();
  show_bytes("input", data, size);
  fprintf(stderr,
          "expected amount %lld, bonus %lld in 1 call, flushed once, nothing on standard "
          "error, the rest from byte %u, status 0\n",
          want.amount, bonus, static_cast<unsigned>(want.rest_start));
  fprintf(stderr,
          "got printf(\"%s\", %d) in %d calls, %d calls of fflush, standard error \"%s\", "
          "the rest from byte %u, status %d, %d wrong push-backs, SIGPIPE %s\n",
          s->printf_format ? s->printf_format : "", s->printf_value, s->printf_calls,
          s->fflush_calls, s->stderr_text,
          static_cast<unsigned>(rest_start), status, s->ungetc_faults,
          s->sigpipe_ignored ? "ignored" : "not ignored");
  abort();
}
