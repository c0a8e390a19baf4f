/* The least a tag reader can do: for each "FILE OFFSET LENGTH" line of the list given,
 * open the file, pread exactly the bytes that hold its comments into a buffer reused
 * from file to file, and close it. With THREADS, that many threads take the files in
 * list order, each the next one not yet taken, each with a buffer of its own: the floor
 * of a reader that reads several files at once. */
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

struct range {
    char* path;
    long long offset, length;
};

static struct range* ranges;
static size_t count;
static atomic_size_t next;
static atomic_llong total;

static void* readRanges(void* unused) {
    (void)unused;
    char* buffer = NULL;
    long long capacity = 0;
    for (size_t i; (i = atomic_fetch_add(&next, 1)) < count;) {
        const struct range* r = &ranges[i];
        if (r->length > capacity) {
            free(buffer);
            capacity = r->length;
            buffer = malloc((size_t)capacity);
            if (!buffer) exit(1);
        }
        int fd = open(r->path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) exit(1);
        ssize_t got = pread(fd, buffer, (size_t)r->length, r->offset);
        if (got > 0) atomic_fetch_add(&total, got);
        close(fd);
    }
    free(buffer);
    return NULL;
}

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: floor RANGES_FILE [THREADS]\n");
        return 2;
    }
    const long threads = argc == 3 ? strtol(argv[2], NULL, 10) : 1;
    if (threads < 1 || threads > 1024) return 2;
    FILE* list = fopen(argv[1], "r");
    if (!list) return 2;
    char path[4096];
    long long offset, length;
    size_t capacity = 0;
    while (fscanf(list, "%4095s %lld %lld", path, &offset, &length) == 3) {
        if (count == capacity) {
            capacity = capacity ? 2 * capacity : 1024;
            ranges = realloc(ranges, capacity * sizeof *ranges);
            if (!ranges) return 1;
        }
        ranges[count++] = (struct range){strdup(path), offset, length};
    }
    fclose(list);
    if (threads == 1) {
        readRanges(NULL);
    } else {
        pthread_t* ids = malloc((size_t)threads * sizeof *ids);
        for (long t = 0; t < threads; ++t) pthread_create(&ids[t], NULL, readRanges, NULL);
        for (long t = 0; t < threads; ++t) pthread_join(ids[t], NULL);
        free(ids);
    }
    printf("%lld\n", (long long)total);
    return 0;
}
