// Every int amount, INT_MIN to INT_MAX, written as decimal text and read by
// the program's own main (in-memory-stdio.h), against the bonus worked out
// in exact integers.  Each run must also call printf once and flush it,
// write nothing on standard error, return 0, read all of the text,
// leaving no rest, push back only what it read and ignore SIGPIPE.  The
// amounts are cut into blocks that the threads, one for each core (or
// BONUS_CALCULATOR_THREADS of them), take in turn.
//
// Exits 0 when all 2^32 amounts were checked and every one was right; else
// prints the first few wrong ones and exits 1.

#ifdef _WIN32
// MinGW's own printf, which knows %lld and %llu.
#define __USE_MINGW_ANSI_STDIO 1
#endif
#define IN_MEMORY_STDIO_CALLER
#include "exact-bonus.h"
#include "in-memory-stdio.h"

#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#endif

namespace {

// AMOUNT in decimal, into TEXT; returns the length.
size_t write_decimal(long long amount, unsigned char *text)
{
  unsigned char reversed[24];
  size_t n = 0;
  long long magnitude = amount < 0 ? -amount : amount;
  do {
    reversed[n++] = static_cast<unsigned char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  size_t size = 0;
  if (amount < 0)
    text[size++] = '-';
  while (n > 0)
    text[size++] = reversed[--n];
  return size;
}

// From the text of a nonzero amount to that of the next one up, which has
// the same sign (the blocks never reach across 0): the digits of a
// positive amount count up, those of a negative one down.  A carry into a
// new first digit lengthens the text; losing the first digit shortens it.
void step_decimal(unsigned char *text, size_t *size)
{
  const size_t first = text[0] == '-' ? 1 : 0;
  size_t i = *size;
  if (first == 0) {
    while (i > first && text[i - 1] == '9')
      text[--i] = '0';
    if (i > first) {
      ++text[i - 1];
    } else {
      for (size_t j = *size; j > first; --j)
        text[j] = text[j - 1];
      text[first] = '1';
      ++*size;
    }
  } else {
    while (text[i - 1] == '0')
      text[--i] = '9';
    --text[i - 1];
    if (text[first] == '0' && *size - first > 1) {
      for (size_t j = first; j + 1 < *size; ++j)
        text[j] = text[j + 1];
      --*size;
    }
  }
}

// A wrong amount, and what the run did with it.
struct wrong {
  long long amount;
  long long expected;
  int paid;
  int printf_calls;
  int fflush_calls;
  int fprintf_calls;
  int status;
  int ungetc_faults;
  int sigpipe_ignored;
  size_t rest_start;
  size_t size;
};

const int kept = 8;

struct worker {
  unsigned long long checked;
  unsigned long long wrongs;
  unsigned long long stepping_faults;
  wrong first[kept];
};

// The whole range, in blocks of 2^20 amounts.
const unsigned int block_bits = 20;
const unsigned int blocks = 1u << (32 - block_bits);
unsigned int next_block;

// The next block to check, or false when all are taken.  The compiler's
// builtin, not <atomic>: the static build, against musl, has no C++ library.
// Each thread stops at its first number past the end, so the count cannot
// wrap, and the blocks share nothing else, so no ordering is needed.
bool take_block(unsigned int *block)
{
  *block = __atomic_fetch_add(&next_block, 1u, __ATOMIC_RELAXED);
  return *block < blocks;
}

void check(worker *w)
{
  unsigned int block;
  while (take_block(&block)) {
    const long long first = static_cast<long long>(INT_MIN) +
                            (static_cast<long long>(block) << block_bits);
    const long long end = first + (1ll << block_bits);
    // The text of each amount is stepped from the one before; the block
    // ends by checking the stepping against a fresh write.
    unsigned char text[24];
    size_t size = write_decimal(first, text);
    for (long long amount = first; amount < end; ++amount) {
      if (amount != first)
        step_decimal(text, &size);
      in_memory_stdio_start(text, size);
      const int status = bonus_calculator_main();
      const long long expected = exact_bonus(amount);
      ++w->checked;
      if (in_memory_run_right(status, expected, size))
        continue;
      if (w->wrongs < kept) {
        const in_memory_stdio *s = in_memory_stdio_state();
        wrong *r = &w->first[w->wrongs];
        r->amount = amount;
        r->expected = expected;
        r->paid = s->printf_value;
        r->printf_calls = s->printf_calls;
        r->fflush_calls = s->fflush_calls;
        r->fprintf_calls = s->fprintf_calls;
        r->status = status;
        r->ungetc_faults = s->ungetc_faults;
        r->sigpipe_ignored = s->sigpipe_ignored;
        r->rest_start = in_memory_stdio_rest_start();
        r->size = size;
      }
      ++w->wrongs;
    }
    unsigned char fresh[24];
    const size_t fresh_size = write_decimal(end - 1, fresh);
    if (fresh_size != size || memcmp(fresh, text, size) != 0)
      ++w->stepping_faults;
  }
}

#ifdef _WIN32
DWORD WINAPI run_worker(LPVOID w)
{
  check(static_cast<worker *>(w));
  return 0;
}
#else
void *run_worker(void *w)
{
  check(static_cast<worker *>(w));
  return nullptr;
}
#endif

// BONUS_CALCULATOR_THREADS, else the cores this process may run on.
int thread_count()
{
  const char *asked = getenv("BONUS_CALCULATOR_THREADS");
  if (asked && *asked) {
    const long n = strtol(asked, nullptr, 10);
    return n >= 1 && n <= 1024 ? static_cast<int>(n) : 1;
  }
#ifdef _WIN32
  DWORD_PTR process, system;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    int n = 0;
    for (; process != 0; process &= process - 1)
      ++n;
    return n;
  }
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors >= 1 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
#else
#ifdef CPU_COUNT
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) >= 1)
    return CPU_COUNT(&cores);
#endif
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? static_cast<int>(online > 1024 ? 1024 : online) : 1;
#endif
}

} // namespace

int main()
{
  const int threads = thread_count();
  worker *workers = static_cast<worker *>(calloc(static_cast<size_t>(threads), sizeof(worker)));
  if (!workers) {
    fprintf(stderr, "exhaustive: out of memory\n");
    return 1;
  }
  printf("checking all 4294967296 amounts on %d threads\n", threads);
  fflush(stdout);

#ifdef _WIN32
  HANDLE *handles = static_cast<HANDLE *>(calloc(static_cast<size_t>(threads), sizeof(HANDLE)));
  for (int t = 0; handles && t < threads; ++t) {
    handles[t] = CreateThread(nullptr, 0, run_worker, &workers[t], 0, nullptr);
    if (!handles[t]) {
      fprintf(stderr, "exhaustive: cannot start a thread\n");
      return 1;
    }
  }
  for (int t = 0; handles && t < threads; ++t) {
    WaitForSingleObject(handles[t], INFINITE);
    CloseHandle(handles[t]);
  }
  free(handles);
#else
  pthread_t *ids = static_cast<pthread_t *>(calloc(static_cast<size_t>(threads), sizeof(pthread_t)));
  for (int t = 0; ids && t < threads; ++t) {
    if (pthread_create(&ids[t], nullptr, run_worker, &workers[t]) != 0) {
      fprintf(stderr, "exhaustive: cannot start a thread\n");
      return 1;
    }
  }
  for (int t = 0; ids && t < threads; ++t)
    pthread_join(ids[t], nullptr);
  free(ids);
#endif

  unsigned long long checked = 0, wrongs = 0, stepping_faults = 0;
  for (int t = 0; t < threads; ++t) {
    checked += workers[t].checked;
    wrongs += workers[t].wrongs;
    stepping_faults += workers[t].stepping_faults;
  }

  // The first wrong amounts, lowest first, from what each thread kept.
  int shown = 0;
  long long after = LLONG_MIN;
  while (shown < kept) {
    const wrong *lowest = nullptr;
    for (int t = 0; t < threads; ++t) {
      const unsigned long long n = workers[t].wrongs < kept ? workers[t].wrongs : kept;
      for (unsigned long long i = 0; i < n; ++i) {
        const wrong *r = &workers[t].first[i];
        if (r->amount > after && (!lowest || r->amount < lowest->amount))
          lowest = r;
      }
    }
    if (!lowest)
      break;
    printf("wrong: amount %lld: paid %d in %d calls of printf, expected %lld in 1; "
           "%d calls of fflush and %d of fprintf, expected 1 and 0; "
           "returned %d; left the rest from byte %u of %u; %d wrong push-backs; SIGPIPE %s\n",
           lowest->amount, lowest->paid, lowest->printf_calls, lowest->expected,
           lowest->fflush_calls, lowest->fprintf_calls,
           lowest->status, static_cast<unsigned>(lowest->rest_start),
           static_cast<unsigned>(lowest->size), lowest->ungetc_faults,
           lowest->sigpipe_ignored ? "ignored" : "not ignored");
    after = lowest->amount;
    ++shown;
  }
  free(workers);

  printf("checked %llu amounts, %llu wrong\n", checked, wrongs);
  if (stepping_faults != 0) {
    printf("the text of the amounts went wrong in %llu blocks\n", stepping_faults);
    return 1;
  }
  if (checked != 1ull << 32) {
    printf("expected to check 4294967296 amounts\n");
    return 1;
  }
  return wrongs == 0 ? 0 : 1;
}
