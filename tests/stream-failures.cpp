// Failed reads and writes, through the program's own main on streams in
// memory (in-memory-stdio.h), where a failure can be made at any byte and
// in either step of the write, as no real stream makes it on demand.  The
// runs are the rows of TABLE, stream-failures.txt, whose head says what a
// row holds.
//
//   stream-failures TABLE
//
// Exits 0 when every row is right; else prints each wrong one, as
// TABLE:LINE: what is wrong, and exits 1; 2 for a call it refuses.

#define IN_MEMORY_STDIO_CALLER
#include "in-memory-stdio.h"

namespace {

const char read_failed[] = "bonus_calculator: cannot read the amount: ";
const char write_failed[] = "bonus_calculator: cannot write the bonus: ";

struct errno_name {
  const char *name;
  int value;
};
const errno_name errno_names[] = {
  {"0", 0}, {"EIO", EIO}, {"EBADF", EBADF}, {"EISDIR", EISDIR}, {"ENOSPC", ENOSPC}, {"EPIPE", EPIPE},
};

// The errno NAME names, or -1 for none the table may name.
int errno_of(const char *name)
{
  for (const errno_name &e : errno_names)
    if (strcmp(e.name, name) == 0)
      return e.value;
  return -1;
}

// Whether TEXT is a whole number of at most six digits, as the table
// writes a status or a bonus, its value in VALUE.
bool number(const char *text, int *value)
{
  *value = 0;
  int digits = 0;
  for (; *text >= '0' && *text <= '9' && digits < 6; ++text, ++digits)
    *value = *value * 10 + (*text - '0');
  return digits > 0 && *text == '\0';
}

bool hex_digit(char c)
{
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The bytes of the text in double quotes at TEXT, written as in C with
// \t, \n, \xHH, \\ and \", into BYTES, at most CAPACITY of them, and
// their count into SIZE; returns what follows the closing quote, or null
// where TEXT holds no such text.
const char *quoted(const char *text, unsigned char *bytes, size_t capacity, size_t *size)
{
  *size = 0;
  if (*text++ != '"')
    return nullptr;
  while (*text != '"') {
    if (*text == '\0' || *size == capacity)
      return nullptr;
    int c = static_cast<unsigned char>(*text++);
    if (c == '\\') {
      c = static_cast<unsigned char>(*text++);
      unsigned value = 0;
      if (c == 't') {
        c = '\t';
      } else if (c == 'n') {
        c = '\n';
      } else if (c == 'x' && hex_digit(text[0]) && hex_digit(text[1]) &&
                 sscanf(text, "%2x", &value) == 1) {
        c = static_cast<int>(value);
        text += 2;
      } else if (c != '\\' && c != '"') {
        return nullptr;
      }
    }
    bytes[(*size)++] = static_cast<unsigned char>(c);
  }
  return text + 1;
}

// One row of the table, read from LINE: the run's input and how its
// streams fail, then what main must do.
struct row {
  unsigned char input[64];
  size_t input_size;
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

// Whether LINE is a row, read into R: one whose failures have an errno
// each, and whose message is of a failure it makes.
bool read_row(const char *line, row &r)
{
  const char *rest = quoted(line, r.input, sizeof r.input, &r.input_size);
  char read[16], write[32], err[16], status[16], bonus[16], message[16];
  int used = 0;
  if (!rest || sscanf(rest, "%15s %31s %15s %15s %15s %15s %n", read, write, err, status, bonus,
                      message, &used) != 6 || rest[used] != '\0' || !number(status, &r.status))
    return false;
  r.read_errno = errno_of(read);
  r.write = in_memory_write_succeeds;
  r.write_errno = 0;
  if (strncmp(write, "printf:", 7) == 0) {
    r.write = in_memory_write_fails_in_printf;
    r.write_errno = errno_of(write + 7);
  } else if (strncmp(write, "fflush:", 7) == 0) {
    r.write = in_memory_write_fails_in_fflush;
    r.write_errno = errno_of(write + 7);
  } else if (strcmp(write, "ok") != 0) {
    return false;
  }
  r.stderr_fails = strcmp(err, "fails") == 0;
  r.written = strcmp(bonus, "-") != 0;
  r.bonus = 0;
  r.message = nullptr;
  r.message_errno = 0;
  if (strcmp(message, "read") == 0) {
    r.message = read_failed;
    r.message_errno = r.read_errno;
  } else if (strcmp(message, "write") == 0) {
    r.message = write_failed;
    r.message_errno = r.write_errno;
  } else if (strcmp(message, "-") != 0) {
    return false;
  }
  return r.read_errno >= 0 && (r.write == in_memory_write_succeeds) == (r.write_errno == 0) &&
         (r.stderr_fails || strcmp(err, "ok") == 0) && (!r.written || number(bonus, &r.bonus)) &&
         (r.message != read_failed || r.read_errno != 0) &&
         (r.message != write_failed || r.write != in_memory_write_succeeds);
}

} // namespace

int main(int argc, char **argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: stream-failures TABLE\n");
    return 2;
  }
  FILE *table = fopen(argv[1], "r");
  if (!table) {
    fprintf(stderr, "%s: %s\n", argv[1], strerror(errno));
    return 2;
  }
  char line[256];
  int at = 0, runs = 0, wrong = 0, not_rows = 0;
  while (fgets(line, sizeof line, table)) {
    ++at;
    if (!strchr(line, '\n') && !feof(table)) {
      printf("%s:%d: a line of more than %d bytes\n", argv[1], at, static_cast<int>(sizeof line) - 2);
      ++not_rows;
      int c;
      while ((c = getc(table)) != '\n' && c != EOF) {
      }
      continue;
    }
    if (line[0] == '#' || line[0] == '\n')
      continue;
    row r;
    if (!read_row(line, r)) {
      printf("%s:%d: not a row of the table: %s", argv[1], at, line);
      ++not_rows;
      continue;
    }
    ++runs;
    in_memory_stdio_start(r.input, r.input_size);
    in_memory_stdio_fail(r.read_errno, r.write, r.write_errno, r.stderr_fails);
    const int status = bonus_calculator_main();
    const in_memory_stdio *s = in_memory_stdio_state();
    char want[sizeof s->stderr_text] = "";
    if (r.message)
      snprintf(want, sizeof want, "%s%s\n", r.message, strerror(r.message_errno));
    const bool right = status == r.status &&
                       s->printf_calls == (r.written ? 1 : 0) &&
                       (!r.written || s->printf_value == r.bonus) &&
                       s->fflush_calls == (r.written ? 1 : 0) &&
                       s->printf_calls_flushed == s->printf_calls &&
                       s->fprintf_calls == (r.message ? 1 : 0) &&
                       strcmp(s->stderr_text, want) == 0 && s->ungetc_faults == 0 &&
                       s->sigpipe_ignored == in_memory_sigpipe_expected;
    if (right)
      continue;
    ++wrong;
    printf("%s:%d: expected status %d, %s, standard error \"%s\"\n", argv[1], at, r.status,
           r.written ? "the bonus handed to printf and flushed" : "no printf and no flush", want);
    printf("%s:%d: got status %d, %d calls of printf (the last handed %d), %d of fflush, "
           "%d of fprintf, standard error \"%s\"\n",
           argv[1], at, status, s->printf_calls, s->printf_value, s->fflush_calls,
           s->fprintf_calls, s->stderr_text);
  }
  fclose(table);
  if (runs == 0) {
    printf("%s: no rows: nothing checked\n", argv[1]);
    return 1;
  }
  printf("%d of %d runs with failing streams right\n", runs - wrong, runs);
  return wrong == 0 && not_rows == 0 ? 0 : 1;
}
