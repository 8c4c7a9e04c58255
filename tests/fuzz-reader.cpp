// libFuzzer target: each input is the whole of standard input for one run
// of the program's own main (in-memory-stdio.h).  The amount, and where
// the rest starts after a reader like scanf("%d") has read it, are worked
// out here from the bytes alone, the bonus in exact integers, and the run
// must match: the bonus handed to printf in one call and flushed, nothing
// on standard error, the rest left from the same byte on, only the byte
// just read pushed back, SIGPIPE ignored, status 0.  Then the input runs
// again with the read past its last byte failing: where such a reader
// reads to the end, which it does when it leaves no rest, the run must
// fail as a failed read does, writing nothing on standard output, the
// one line on standard error and status 1; elsewhere the failure lies
// past what is read, and the run must be as right as the first.
// Anything else aborts, and libFuzzer keeps the input.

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

// Whether the run just made, whose read past the input's end failed with
// EIO, failed as a failed read must.
bool failed_right(int status)
{
  const in_memory_stdio *s = in_memory_stdio_state();
  char want[sizeof s->stderr_text];
  snprintf(want, sizeof want, "bonus_calculator: cannot read the amount: %s\n", strerror(EIO));
  return status == 1 && s->printf_calls == 0 && s->fflush_calls == 0 && s->fprintf_calls == 1 &&
         strcmp(s->stderr_text, want) == 0;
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
  int status = bonus_calculator_main();
  bool right = in_memory_run_right(status, bonus, want.rest_start);
  const char *failing = "";
  if (right) {
    failing = ", with the read past the last byte failing";
    in_memory_stdio_start(data, size);
    in_memory_stdio_fail(EIO, in_memory_write_succeeds, 0, 0);
    status = bonus_calculator_main();
    right = want.rest_start == size ? failed_right(status)
                                    : in_memory_run_right(status, bonus, want.rest_start);
  }
  if (right)
    return 0;

  const in_memory_stdio *s = in_memory_stdio_state();
  const size_t rest_start = in_memory_stdio_rest_start();
  show_bytes("input", data, size);
  if (*failing && want.rest_start == size)
    fprintf(stderr, "expected%s: no printf, one line on standard error, status 1\n", failing);
  else
    fprintf(stderr,
            "expected%s: amount %lld, bonus %lld in 1 call, flushed once, nothing on "
            "standard error, the rest from byte %u, status 0\n",
            failing, want.amount, bonus, static_cast<unsigned>(want.rest_start));
  fprintf(stderr,
          "got printf(\"%s\", %d) in %d calls, %d calls of fflush, standard error \"%s\", "
          "the rest from byte %u, status %d, %d wrong push-backs, SIGPIPE %s\n",
          s->printf_format ? s->printf_format : "", s->printf_value, s->printf_calls,
          s->fflush_calls, s->stderr_text,
          static_cast<unsigned>(rest_start), status, s->ungetc_faults,
          s->sigpipe_ignored ? "ignored" : "not ignored");
  abort();
}
