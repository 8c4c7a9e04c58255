// Wall time of whole runs, with no shell between: each command is started
// with posix_spawn, the amount file on its standard input and its output
// thrown away, and waited for.  The commands take turns, each round
// starting from the next one, so that a change of load falls on all of
// them alike.
//
//   bench_spawn RUNS INPUT COMMAND... [-- COMMAND...]...
//
// prints one line a command: the median, first and third quartile of its
// runs, in microseconds.
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char **environ;

namespace {

double run(char **argv, const char *input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid;
    int status = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    if (status == 0 && waitpid(pid, &status, 0) == pid
        && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        status = -1;
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    if (status != 0) {
        fprintf(stderr, "bench_spawn: %s failed\n", argv[0]);
        exit(1);
    }
    return static_cast<double>(end.tv_sec - start.tv_sec) * 1e6
           + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e3;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: bench_spawn RUNS INPUT COMMAND... [-- COMMAND...]...\n");
        return 2;
    }
    const int runs = atoi(argv[1]);
    const char *input = argv[2];

    // Each command is a null-terminated slice of argv: the "--" between
    // two of them becomes the terminator.
    std::vector<char **> commands{argv + 3};
    for (int i = 3; i < argc; ++i)
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = nullptr;
            commands.push_back(argv + i + 1);
        }
    const size_t n = commands.size();

    // A tenth of the rounds warm the caches and are not counted.
    std::vector<std::vector<double>> times(n);
    for (int round = -runs / 10; round < runs; ++round)
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (static_cast<size_t>(round + runs) + k) % n;
            const double us = run(commands[i], input);
            if (round >= 0)
                times[i].push_back(us);
        }

    for (auto &t : times) {
        std::sort(t.begin(), t.end());
        printf("%.1f %.1f %.1f\n", t[t.size() / 2], t[t.size() / 4], t[t.size() * 3 / 4]);
    }
    return 0;
}
