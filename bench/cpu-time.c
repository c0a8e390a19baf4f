/* Runs a command with its output thrown away and prints the processor time it took,
 * user and system, in microseconds, its peak resident memory in KiB, and its wall time
 * in microseconds. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long nowMicros(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: cpu-time COMMAND [ARG...]\n");
        return 2;
    }
    const long long start = nowMicros();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) < 0) return 1;
    const long long wall = nowMicros() - start;
    long long micros = (long long)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000 +
                       usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    printf("%lld %ld %lld\n", micros, usage.ru_maxrss, wall);
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? 0 : 1;
}
