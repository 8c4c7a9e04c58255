// In-memory standard streams for running the program's main in-process.
//
// Force-included into the unchanged program source, with main renamed:
//
//   -include tests/in-memory-stdio.h -Dmain=bonus_calculator_main
//
// it includes the C headers the program uses, then turns its getchar,
// ungetc, printf, fflush, ferror, fprintf and signal into calls on
// streams held in memory, one set for each thread, so that several
// threads can run main side by side.  Standard output is not text here:
// printf records what it was handed, the format and the int, which is all
// that the program's one call passes and cheaper to check than text
// written and read back.  A run can be made to fail as a system fails:
// the read after the input's last byte fails, or the write of the bonus,
// in printf or in the flush, each setting the stream's error and errno.
// Standard error is text, the message the program writes on a failure.
// Only the calls the program makes are done; any other use of these calls
// aborts the run with a message, so that a change to the program that the
// streams here do not model cannot pass unseen.  A test program includes
// it after defining IN_MEMORY_STDIO_CALLER: it then declares the streams
// and main, gives the check of a run, and leaves the C library's own
// stdio alone for the test's messages.
//
// Only the C library is used: the static build links musl, which has no
// C++ standard library.

#ifndef IN_MEMORY_STDIO_H
#define IN_MEMORY_STDIO_H

#include <errno.h>
#include <float.h>
#include <limits.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Where a write of the bonus fails: not at all, in printf itself (the
// flush then succeeds, as on some C runtimes), or in the flush (as where
// printf only fills the buffer).
enum in_memory_write_failure {
  in_memory_write_succeeds,
  in_memory_write_fails_in_printf,
  in_memory_write_fails_in_fflush
};

// What one run of main read and wrote, and how its streams fail.  What a
// run starts at 0 stands together, so that the start of a run clears it
// in a few wide stores: the every-amount test starts four billion.
struct in_memory_stdio {
  // Standard input: the bytes, how many of them, and the position of the
  // next to read, which ungetc steps back over the byte just read; where
  // it last did so (SIZE_MAX for nowhere); and whether the last read found
  // the end.  Nothing else is done on a read, which the every-amount
  // test makes for every byte of four billion amounts.
  const unsigned char *input;
  size_t input_size;
  size_t position;
  size_t pushed_back_at;
  int at_end;
  // Pushing back anything but the byte just read, or a second byte with
  // no read between, is a fault in the reader.
  int ungetc_faults;
  // The errno of a read past the input's last byte, which then fails
  // rather than ending the input (0: it ends it), and whether it has.
  int read_errno;
  int stdin_error;
  // Standard output: how many calls of printf, and the int the last one
  // was handed.
  int printf_calls;
  int printf_value;
  // How many calls of fflush, and of printf before the last of them.
  int fflush_calls;
  int printf_calls_flushed;
  // Where the write fails, with what errno, and whether it has.
  enum in_memory_write_failure write_failure;
  int write_errno;
  int stdout_error;
  // Standard error: how many calls of fprintf, whether they fail, and the
  // text of the last.
  int fprintf_calls;
  int stderr_fails;
  // Whether the run set SIGPIPE to be ignored.
  int sigpipe_ignored;
  // The format the last printf was handed (null before the first).
  const char *printf_format;
  char stderr_text[256];
};

// The streams of the calling thread.  Const, as glibc declares
// __errno_location, which errno is: within a thread it is always the
// same address, so a caller looks it up once, not on every run.
__attribute__((const)) struct in_memory_stdio *in_memory_stdio_state();

// The program's main, renamed.
int bonus_calculator_main();

// Start a run: INPUT is all of standard input, and nothing is written yet.
inline void in_memory_stdio_start(const unsigned char *input, size_t size)
{
  struct in_memory_stdio *s = in_memory_stdio_state();
  s->input = input;
  s->input_size = size;
  s->position = 0;
  s->pushed_back_at = SIZE_MAX;
  s->at_end = s->ungetc_faults = s->read_errno = s->stdin_error = 0;
  s->printf_calls = s->printf_value = s->fflush_calls = s->printf_calls_flushed = 0;
  s->write_failure = in_memory_write_succeeds;
  s->write_errno = s->stdout_error = 0;
  s->fprintf_calls = s->stderr_fails = s->sigpipe_ignored = 0;
  s->printf_format = NULL;
  s->stderr_text[0] = '\0';
}

// Make the run just started fail: the read past the input's last byte
// with READ_ERRNO, where that is not 0; the write at WRITE_FAILURE with
// WRITE_ERRNO; and the write on standard error where STDERR_FAILS.
inline void in_memory_stdio_fail(int read_errno, enum in_memory_write_failure write_failure,
                                 int write_errno, int stderr_fails)
{
  struct in_memory_stdio *s = in_memory_stdio_state();
  s->read_errno = read_errno;
  s->write_failure = write_failure;
  s->write_errno = write_errno;
  s->stderr_fails = stderr_fails;
}

// Where the rest of standard input starts, which the run left for the
// next reader: the read position, after any byte pushed back.
inline size_t in_memory_stdio_rest_start()
{
  return in_memory_stdio_state()->position;
}

#ifdef IN_MEMORY_STDIO_CALLER

// Whether SIGPIPE must be ignored: only where the C library has it.
#ifdef SIGPIPE
const int in_memory_sigpipe_expected = 1;
#else
const int in_memory_sigpipe_expected = 0;
#endif

// Whether the run just made, on streams that did not fail, was right.
// It handed printf BONUS in one call (printf itself has seen to the
// format), flushed it once after, wrote nothing on standard error and
// returned 0 (STATUS).  It left the rest of its input from byte
// REST_START on, pushed back only the character it had just read, and
// ignored SIGPIPE.  BONUS is a long long, so that an exact figure out of
// the int range cannot match by wrapping.
inline bool in_memory_run_right(int status, long long bonus, size_t rest_start)
{
  const struct in_memory_stdio *s = in_memory_stdio_state();
  return s->printf_calls == 1 && s->printf_value == bonus && s->fflush_calls == 1 &&
         s->printf_calls_flushed == 1 && s->fprintf_calls == 0 && status == 0 &&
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

// Past the last byte, the input ends, or the read fails with read_errno.
static inline int in_memory_getchar()
{
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  if (s->position < s->input_size)
    return s->input[s->position++];
  s->at_end = 1;
  if (s->read_errno != 0) {
    s->stdin_error = 1;
    errno = s->read_errno;
  }
  return EOF;
}

// Like the C library's, but only on standard input and only for the
// byte just read, which the next read reads again.  Pushing back EOF
// changes nothing and fails.  A read that moves past the byte pushed
// back allows another push-back; none can follow a read that found the
// end.
static inline int in_memory_ungetc(int c, FILE *stream)
{
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  if (c == EOF)
    return EOF;
  c = static_cast<unsigned char>(c);
  if (stream != stdin || s->at_end || s->position == 0 || s->input[s->position - 1] != c ||
      s->position == s->pushed_back_at) {
    ++s->ungetc_faults;
    return c;
  }
  s->pushed_back_at = --s->position;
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
  if (s->write_failure == in_memory_write_fails_in_printf) {
    s->stdout_error = 1;
    errno = s->write_errno;
    return -1;
  }
  int size = value < 0 ? 2 : 1;
  for (long long power = 10; power <= (value < 0 ? -static_cast<long long>(value) : value);
       power *= 10)
    ++size;
  return size;
}

// Only standard output is flushed.
static inline int in_memory_fflush(FILE *stream)
{
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  if (stream != stdout) {
    fprintf(stderr, "in-memory-stdio: fflush is modelled only on stdout\n");
    abort();
  }
  ++s->fflush_calls;
  s->printf_calls_flushed = s->printf_calls;
  if (s->write_failure == in_memory_write_fails_in_fflush && s->printf_calls > 0) {
    s->stdout_error = 1;
    errno = s->write_errno;
    return EOF;
  }
  return 0;
}

static inline int in_memory_ferror(FILE *stream)
{
  const struct in_memory_stdio *s = &in_memory_stdio_streams;
  if (stream == stdin)
    return s->stdin_error;
  if (stream == stdout)
    return s->stdout_error;
  fprintf(stderr, "in-memory-stdio: ferror is modelled only on stdin and stdout\n");
  abort();
}

// The program's message on a failure, fprintf(stderr, FORMAT, REASON),
// kept as text: a format with one "%s" and nothing else to convert.
static inline int in_memory_fprintf(FILE *stream, const char *format, const char *reason)
{
  struct in_memory_stdio *s = &in_memory_stdio_streams;
  const char *conversion = strchr(format, '%');
  if (stream != stderr || !conversion || conversion[1] != 's' || strchr(conversion + 2, '%')) {
    fprintf(stderr, "in-memory-stdio: fprintf(..., \"%s\", ...) is not modelled, only one "
                    "\"%%s\" on stderr\n", format);
    abort();
  }
  ++s->fprintf_calls;
  size_t size = 0;
  const size_t most = sizeof s->stderr_text - 1;
  for (const char *p = format; p != conversion && size < most; ++p)
    s->stderr_text[size++] = *p;
  for (const char *p = reason; *p && size < most; ++p)
    s->stderr_text[size++] = *p;
  for (const char *p = conversion + 2; *p && size < most; ++p)
    s->stderr_text[size++] = *p;
  s->stderr_text[size] = '\0';
  if (s->stderr_fails) {
    errno = EBADF;
    return -1;
  }
  return static_cast<int>(size);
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
#undef fflush
#undef ferror
#undef fprintf
#undef signal
#define getchar in_memory_getchar
#define ungetc in_memory_ungetc
#define printf in_memory_printf
#define fflush in_memory_fflush
#define ferror in_memory_ferror
#define fprintf in_memory_fprintf
#define signal in_memory_signal

#endif // IN_MEMORY_STDIO_CALLER

#endif // IN_MEMORY_STDIO_H
