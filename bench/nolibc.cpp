// The baseline below any C library, x86-64 Linux only: the program's whole
// contract in raw system calls (rt_sigaction, read, lseek, write and
// exit_group), with no loader, no C start-up files and no stdio, only a
// read buffer of its own.  Its read and its write are checked, as the
// program checks them, and a failure writes a fixed line on standard
// error and exits 1.  startup.sh runs the table of cases on it before it
// measures anything.  It is what the program would cost if its C library
// cost nothing.

namespace {

long call(long number, long a = 0, long b = 0, long c = 0, long d = 0)
{
    register long r10 asm("r10") = d;
    long result;
    asm volatile("syscall"
                 : "=a"(result)
                 : "a"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
                 : "rcx", "r11", "memory");
    return result;
}

enum { sys_read = 0, sys_write = 1, sys_lseek = 8, sys_rt_sigaction = 13,
       sys_exit_group = 231 };

char in[4096];
long filled, taken;
bool read_failed;

// The next byte of standard input, or -1 at its end or on an error, which
// read_failed then tells.
int next()
{
    if (taken == filled) {
        filled = call(sys_read, 0, reinterpret_cast<long>(in), sizeof in);
        taken = 0;
        if (filled <= 0) {
            read_failed = filled < 0;
            filled = 0;
            return -1;
        }
    }
    return static_cast<unsigned char>(in[taken++]);
}

[[noreturn]] void fail(const char *line, long size)
{
    call(sys_write, 2, reinterpret_cast<long>(line), size);
    call(sys_exit_group, 1);
    __builtin_unreachable();
}

struct Band {
    int above;
    double rate;
    int base;
};
const Band bands[] = {{0, 0.1, 0},          {100000, 0.075, 10000},
                      {200000, 0.05, 17500}, {400000, 0.03, 27500},
                      {600000, 0.015, 33500}, {1000000, 0.01, 39500}};

} // namespace

// The kernel enters with the stack 16-byte aligned and no return address.
extern "C" [[noreturn]] __attribute__((force_align_arg_pointer)) void _start()
{
    // The kernel's struct sigaction: handler SIG_IGN, flags, restorer, mask.
    const long ignore[4] = {1, 0, 0, 0};
    call(sys_rt_sigaction, 13 /* SIGPIPE */, reinterpret_cast<long>(ignore), 0, 8);

    int c = next();
    // A UTF-8 byte-order mark is skipped only whole and only at the start;
    // part of one is no number, and the rest starts at the byte that broke it.
    static const int mark[] = {0xEF, 0xBB, 0xBF};
    int marked = 0;
    while (marked < 3 && c == mark[marked]) {
        c = next();
        ++marked;
    }
    bool negative = false;
    long long magnitude = 0;
    if (marked == 0 || marked == 3) {
        while (c == ' ' || (c >= '\t' && c <= '\r'))
            c = next();
        negative = c == '-';
        if (c == '-' || c == '+')
            c = next();
        const long long most = negative ? 2147483648LL : 2147483647LL;
        while (c >= '0' && c <= '9') {
            if (magnitude < most)
                magnitude = magnitude * 10 + (c - '0');
            c = next();
        }
        if (magnitude > most)
            magnitude = most;
    }
    if (read_failed) {
        static const char line[] = "nolibc: cannot read the amount\n";
        fail(line, sizeof line - 1);
    }
    // Hand back the byte that ended the reading and all read ahead of it,
    // as ungetc and stdio at exit do.
    if (c != -1)
        --taken;
    if (filled > taken)
        call(sys_lseek, 0, taken - filled, 1 /* SEEK_CUR */);
    const int amount = static_cast<int>(negative ? -magnitude : magnitude);

    const Band *band = bands;
    while (band + 1 != bands + sizeof bands / sizeof *bands && amount > band[1].above)
        ++band;
    const int bonus = static_cast<int>((amount - band->above) * band->rate + band->base);

    char out[12];
    char *end = out + sizeof out, *p = end;
    unsigned magnitude_out = bonus < 0 ? 0u - static_cast<unsigned>(bonus)
                                       : static_cast<unsigned>(bonus);
    do
        *--p = static_cast<char>('0' + magnitude_out % 10);
    while (magnitude_out /= 10);
    if (bonus < 0)
        *--p = '-';
    if (call(sys_write, 1, reinterpret_cast<long>(p), end - p) != end - p) {
        static const char line[] = "nolibc: cannot write the bonus\n";
        fail(line, sizeof line - 1);
    }
    call(sys_exit_group, 0);
    __builtin_unreachable();
}
