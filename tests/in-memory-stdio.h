// In-memory standard streams for running the program's main in-process.
//
// Force-included into the unchanged program source, with main renamed:
//
//   -include tests/in-memory-stdio.h -Dmain=bonus_calculator_main
//
// it includes the C headers the program uses, then turns its getchar,
// ungetc, printf and signal into calls on streams held in memory, one set
// for each thread, so that several threads can run main side by side.
// Standard output is not text here: printf records what it was handed,
// the format and the int, which is all that the program's one call
// passes and cheaper to check than text written and read back.  Only the
// calls the program makes are done; any other use of printf or signal
// aborts the run with a message, so that a change to the program that
// the streams here do not model cannot pass unseen.  A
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
  // Standard output: how many calls of printf, and what the last one was
  // handed (a null format before the first).
  int printf_calls;
  const char *printf_format;
  int printf_value;
  // Whether the run set SIGPIPE to be ignored.
  int sigpipe_ignored;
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
  s->printf_calls = 0;
  s->printf_format = NULL;
  s->printf_value = 0;
  s->sigpipe_ignored = 0;
}

// Where the rest of standard input starts, which the run left for the
// next reader: the read position less a character pushed back.
inline size_t in_memory_stdio_rest_start()
{
  const struct in_memory_stdio *s = in_memory_stdio_state();
  return s->position - (s->pushed_back != EOF ? 1 : 0);
}

#ifdef IN_MEMORY_STDIO_CALLER

// Whether SIGPIPE must be ignored: only where the C library has it.
#ifdef SIGPIPE
const int in_memory_sigpipe_expected = 1;
#else
const int in_memory_sigpipe_expected = 0;
#endif

// Whether the run just made was right.  It handed printf BONUS in one
// call (printf itself has seen to the format) and returned 0 (STATUS).
// It left the rest of its input from byte REST_START on, pushed back
// only the character it had just read, and ignored SIGPIPE.  BONUS is a
// long long, so that an exact figure out of the int range cannot match
// by wrapping.
inline bool in_memory_run_right(int status, long long bonus, size_t rest_start)
{
  const struct in_memory_stdio *s = in_memory_stdio_state();
  return s->printf_calls == 1 && s->printf_value == bonus && status == 0 &&
         in_memory_stdio_rest_start() == rest_start && s->ungetc_faults == 0 &&
         s->sigpipe_ignored == in_memory_sigpipe_expected;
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

// The program's one call, printf("%d", bonus), recorded.  It takes no
// variable arguments, so that it is inlined into the program (a call of
// another shape does not compile, and another format aborts): under an
// emulator the saving of the argument registers that a variadic function
// starts with would cost more than the run.  It returns what printf would,
// the length of the text; the program drops it, and so does the compiler.
static inline int in_memory_printf(const char *format, int value)
{
  if (!(format[0] == '%' && format[1] == 'd' && format[2] == '\0')) {
    fprintf(stderr, "in-memory-stdio: printf(\"%s\", ...) is not modelled, only \"%%d\"\n",
            format);
    abort();
  }
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  ++s->printf_calls;
  s->printf_format = format;
  s->printf_value = value;
  int size = value < 0 ? 2 : 1;
  for (long long power = 10; power <= (value < 0 ? -static_cast<long long>(value) : value);
       power *= 10)
    ++size;
  return size;
}

typedef void (*in_memory_signal_handler)(int);

// The program ignores SIGPIPE, so that a reader gone away cannot end it.
// In memory there is no pipe to break, so the call is only recorded, for
// the check of the run; what any other call would change is not modelled.
static inline in_memory_signal_handler in_memory_signal(int number,
                                                        in_memory_signal_handler handler)
{
#ifdef SIGPIPE
  if (number == SIGPIPE && handler == SIG_IGN) {
    in_memory_stdio_streams.sigpipe_ignored = 1;
    return SIG_DFL;
  }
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
