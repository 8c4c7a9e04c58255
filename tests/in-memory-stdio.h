// In-memory standard streams for running the program's main in-process.
//
// Force-included into the unchanged program source, with main renamed:
//
//   -include tests/in-memory-stdio.h -Dmain=bonus_calculator_main
//
// it includes the C headers the program uses, then turns its getchar,
// ungetc, printf and signal into calls on streams held in memory, one set
// for each thread, so that several threads can run main side by side.
// Only the calls the program makes are done; any other use of printf or
// signal aborts the run with a message, so that a change to the program
// that the streams here do not model cannot pass unseen.  A
// test program includes it after defining IN_MEMORY_STDIO_CALLER: it then
// declares the streams and main, gives the check of a run, and leaves the
// C library's own stdio alone for the test's messages.
//
// Only the C library is used: the static build links musl, which has no
// C++ standard library.

#ifndef IN_MEMORY_STDIO_H
#define IN_MEMORY_STDIO_H

#include <float.h>
#include <limits.h>
#include <signal.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

// What one run of main read and wrote.
struct in_memory_stdio {
  // Standard input: the bytes, how many of them, how far getchar has read,
  // and the character ungetc pushed back (EOF for none).
  const unsigned char *input;
  size_t input_size;
  size_t position;
  int pushed_back;
  // The character getchar returned last (EOF before the first and at the
  // end), which is the one ungetc should push back.
  int last_read;
  // Pushing back anything else, or a second character, is a fault in the
  // reader.
  int ungetc_faults;
  // Standard output: what printf wrote, how many calls, and whether it
  // would have overflowed the buffer.
  char output[64];
  size_t output_size;
  int printf_calls;
  int output_overflowed;
};

// The streams of the calling thread.
struct in_memory_stdio *in_memory_stdio_state();

// The program's main, renamed.
int bonus_calculator_main();

// Start a run: INPUT is all of standard input, and nothing is written yet.
inline void in_memory_stdio_start(const unsigned char *input, size_t size)
{
  struct in_memory_stdio *s = in_memory_stdio_state();
  s->input = input;
  s->input_size = size;
  s->position = 0;
  s->pushed_back = EOF;
  s->last_read = EOF;
  s->ungetc_faults = 0;
  s->output_size = 0;
  s->printf_calls = 0;
  s->output_overflowed = 0;
}

// How many bytes of standard input the run took and left taken: the read
// position less a character pushed back.
inline size_t in_memory_stdio_consumed()
{
  const struct in_memory_stdio *s = in_memory_stdio_state();
  return s->position - (s->pushed_back != EOF ? 1 : 0);
}

#ifdef IN_MEMORY_STDIO_CALLER

// The value of TEXT if it is an int written as printf("%d") writes one: an
// optional minus sign, then 1 to 10 digits with no leading zero ("0" alone
// excepted, "-0" not).  Otherwise 0, with *valid cleared.
inline long long read_decimal(const char *text, size_t size, bool *valid)
{
  size_t i = 0;
  const bool negative = size > 0 && text[0] == '-';
  if (negative)
    ++i;
  const size_t digits = size - i;
  *valid = digits >= 1 && digits <= 10 && !(text[i] == '0' && (digits > 1 || negative));
  long long value = 0;
  for (; *valid && i < size; ++i) {
    if (text[i] < '0' || text[i] > '9')
      *valid = false;
    value = value * 10 + (text[i] - '0');
  }
  if (!*valid || value > 2147483648ll || (!negative && value > 2147483647ll)) {
    *valid = false;
    return 0;
  }
  return negative ? -value : value;
}

// Whether the run just made was right: it wrote BONUS as printf("%d")
// writes it, in one write that fitted, returned 0 (STATUS), left TAKEN
// bytes of its input taken and pushed back only the character it had just
// read.
inline bool in_memory_run_right(int status, long long bonus, size_t taken)
{
  const struct in_memory_stdio *s = in_memory_stdio_state();
  bool valid;
  const long long paid = read_decimal(s->output, s->output_size, &valid);
  return valid && paid == bonus && s->printf_calls == 1 && !s->output_overflowed &&
         status == 0 && in_memory_stdio_consumed() == taken && s->ungetc_faults == 0;
}

#else

// The program's translation unit holds the streams.
static thread_local struct in_memory_stdio in_memory_stdio_streams;

struct in_memory_stdio *in_memory_stdio_state()
{
  return &in_memory_stdio_streams;
}

static inline int in_memory_getchar()
{
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  int c;
  if (s->pushed_back != EOF) {
    c = s->pushed_back;
    s->pushed_back = EOF;
  } else if (s->position < s->input_size) {
    c = s->input[s->position++];
  } else {
    c = EOF;
  }
  s->last_read = c;
  return c;
}

// Like the C library's, but only on standard input and only for the
// character just read.  Pushing back EOF changes nothing and fails.
static inline int in_memory_ungetc(int c, FILE *stream)
{
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  if (c == EOF)
    return EOF;
  c = static_cast<unsigned char>(c);
  if (stream != stdin || s->pushed_back != EOF || c != s->last_read)
    ++s->ungetc_faults;
  s->pushed_back = c;
  s->last_read = EOF;
  return c;
}

// The program's one call, printf("%d", bonus), appends to standard output.
// It is done by hand and with no variable arguments, so that it is
// inlined into the program (a call of another shape does not compile, and
// another format aborts): vsnprintf would be most of the cost of a run,
// and under an emulator the saving of the argument registers that a
// variadic function starts with costs as much again.
static inline int in_memory_printf(const char *format, int value)
{
  if (!(format[0] == '%' && format[1] == 'd' && format[2] == '\0')) {
    fprintf(stderr, "in-memory-stdio: printf(\"%s\", ...) is not modelled, only \"%%d\"\n",
            format);
    abort();
  }
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  ++s->printf_calls;
  char *out = s->output + s->output_size;
  const size_t room = sizeof s->output - s->output_size;
  // The magnitude as unsigned, so that INT_MIN has one too.
  unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value)
                                     : static_cast<unsigned int>(value);
  unsigned int digits = 1;
  for (unsigned int power = 10; digits < 10 && magnitude >= power; power *= 10)
    ++digits;
  const size_t size = digits + (value < 0 ? 1u : 0u);
  if (size > room) {
    s->output_overflowed = 1;
    return 0;
  }
  if (value < 0)
    out[0] = '-';
  for (size_t i = size; digits > 0; --digits) {
    out[--i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  s->output_size += size;
  return static_cast<int>(size);
}

typedef void (*in_memory_signal_handler)(int);

// The program ignores SIGPIPE, so that a reader gone away cannot end it.
// In memory there is no pipe to break, so that changes nothing; what any
// other call would change is not modelled.
static inline in_memory_signal_handler in_memory_signal(int number,
                                                        in_memory_signal_handler handler)
{
#ifdef SIGPIPE
  if (number == SIGPIPE && handler == SIG_IGN)
    return SIG_DFL;
#endif
  (void)handler;
  fprintf(stderr, "in-memory-stdio: signal(%d, ...) is not modelled, only SIGPIPE ignored\n",
          number);
  abort();
}

// The C library may make any of these a macro of its own.
#undef getchar
#undef ungetc
#undef printf
#undef signal
#define getchar in_memory_getchar
#define ungetc in_memory_ungetc
#define printf in_memory_printf
#define signal in_memory_signal

#endif // IN_MEMORY_STDIO_CALLER

#endif // IN_MEMORY_STDIO_H
