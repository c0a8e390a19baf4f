/* Opens each file named, reads up to 64 KiB of it, closes it: the least any tag reader does. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static char buffer[64 * 1024];
    long total = 0;
    for (int i = 1; i < argc; ++i) {
        int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) total += n;
        close(fd);
    }
    printf("%ld\n", total);
    return 0;
}
