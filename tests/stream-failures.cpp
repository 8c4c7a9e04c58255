// Failed reads and writes, through the program's own main on streams in
// memory (in-memory-stdio.h), where a failure can be made at any byte and
// in either step of the write, as no real stream makes it on demand.  A
// failed read writes nothing on standard output; a failed write is one
// line on standard error too; either exits 1.  A failure the program
// never reaches, past the byte that ends the number, changes nothing.
//
// Exits 0 when every row is right; else prints each wrong one and exits 1.

#define IN_MEMORY_STDIO_CALLER
#include "in-memory-stdio.h"

namespace {

const char read_failed[] = "bonus_calculator: cannot read the amount: ";
const char write_failed[] = "bonus_calculator: cannot write the bonus: ";

// One run: its input, then how its streams fail (a read past the input's
// last byte with READ_ERRNO, where not 0; the write at WRITE with
// WRITE_ERRNO; standard error too, where STDERR_FAILS), then what the
// program must do: its status, whether it hands printf the bonus BONUS,
// and the start of its one line on standard error, if any, which ends in
// the reason for the errno it names.
struct row {
  const char *name;
  const char *input;
  int read_errno;
  in_memory_write_failure write;
  int write_errno;
  int stderr_fails;
  int status;
  bool written;
  int bonus;
  const char *message;
  int message_errno;
};

const in_memory_write_failure none = in_memory_write_succeeds;
const in_memory_write_failure in_printf = in_memory_write_fails_in_printf;
const in_memory_write_failure in_fflush = in_memory_write_fails_in_fflush;

const row rows[] = {
  // name                            input           read    write      errno   stderr
  //                                 status written bonus  message       errno
  {"no failure",                     "250000",       0,      none,      0,      0,
                                     0,     true,   20000, nullptr,      0},
  {"read fails before any byte",     "",             EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"read fails in the digits",       "25",           EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"read fails after the digits",    "250000",       EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"read fails after white space",   " \t\n",        EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"read fails after a sign",        "-",            EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"read fails in a byte-order mark", "\xEF\xBB",    EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"read fails after the mark",      "\xEF\xBB\xBF", EIO,    none,      0,      0,
                                     1,     false,  0,     read_failed,  EIO},
  {"standard input closed",          "",             EBADF,  none,      0,      0,
                                     1,     false,  0,     read_failed,  EBADF},
  {"standard input a directory",     "",             EISDIR, none,      0,      0,
                                     1,     false,  0,     read_failed,  EISDIR},
  {"read fails and so does stderr",  "",             EIO,    none,      0,      1,
                                     1,     false,  0,     read_failed,  EIO},
  // The number ends before the failed read, which is never made.
  {"failure past a line end",        "250000\n",     EIO,    none,      0,      0,
                                     0,     true,   20000, nullptr,      0},
  {"failure past text",              "abc",          EIO,    none,      0,      0,
                                     0,     true,   0,     nullptr,      0},
  {"write fails in the flush",       "250000",       0,      in_fflush, ENOSPC, 0,
                                     1,     true,   20000, write_failed, ENOSPC},
  {"write fails in printf",          "250000",       0,      in_printf, EPIPE,  0,
                                     1,     true,   20000, write_failed, EPIPE},
  {"write fails and so does stderr", "250000",       0,      in_fflush, EBADF,  1,
                                     1,     true,   20000, write_failed, EBADF},
};

// The line the row wants on standard error, or "" for none.
void wanted_message(const row &r, char *text, size_t size)
{
  text[0] = '\0';
  if (r.message)
    snprintf(text, size, "%s%s\n", r.message, strerror(r.message_errno));
}

} // namespace

int main()
{
  int wrong = 0;
  for (const row &r : rows) {
    in_memory_stdio_start(reinterpret_cast<const unsigned char *>(r.input), strlen(r.input));
    in_memory_stdio_fail(r.read_errno, r.write, r.write_errno, r.stderr_fails);
    const int status = bonus_calculator_main();
    const in_memory_stdio *s = in_memory_stdio_state();
    char want[sizeof s->stderr_text];
    wanted_message(r, want, sizeof want);
    const bool right = status == r.status &&
                       s->printf_calls == (r.written ? 1 : 0) &&
                       (!r.written || s->printf_value == r.bonus) &&
                       s->fflush_calls == (r.written ? 1 : 0) &&
                       s->printf_calls_flushed == s->printf_calls &&
                       s->fprintf_calls == (r.message ? 1 : 0) &&
                       strcmp(s->stderr_text, want) == 0;
    if (right)
      continue;
    ++wrong;
    printf("%s: expected status %d, %s, standard error \"%s\"\n", r.name, r.status,
           r.written ? "the bonus handed to printf and flushed" : "no printf and no flush",
           want);
    printf("%s: got status %d, %d calls of printf (the last handed %d), %d of fflush, "
           "%d of fprintf, standard error \"%s\"\n",
           r.name, status, s->printf_calls, s->printf_value, s->fflush_calls, s->fprintf_calls,
           s->stderr_text);
  }
  const int count = static_cast<int>(sizeof rows / sizeof rows[0]);
  printf("%d of %d runs with failing streams right\n", count - wrong, count);
  return wrong == 0 ? 0 : 1;
}
