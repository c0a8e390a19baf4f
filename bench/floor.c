/* The least a tag reader can do: for each "FILE OFFSET LENGTH" line of the list given,
 * open the file, pread exactly the bytes that hold its comments into one buffer reused
 * for all files, and close it. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: floor RANGES_FILE\n");
        return 2;
    }
    FILE* list = fopen(argv[1], "r");
    if (!list) return 2;
    char path[4096];
    long long offset, length;
    char* buffer = NULL;
    long long capacity = 0, total = 0;
    while (fscanf(list, "%4095s %lld %lld", path, &offset, &length) == 3) {
        if (length > capacity) {
            free(buffer);
            capacity = length;
            buffer = malloc((size_t)capacity);
            if (!buffer) return 1;
        }
        int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return 1;
        ssize_t got = pread(fd, buffer, (size_t)length, offset);
        if (got > 0) total += got;
        close(fd);
    }
    fclose(list);
    printf("%lld\n", total);
    return 0;
}
