// Preloaded into a game to count the frames it shows: every SDL buffer swap (SDL 1.2's
// SDL_GL_SwapBuffers, SDL 2's SDL_GL_SwapWindow) bumps a counter, and every 8 frames the
// shim writes "frames process-cpu-seconds wall-seconds" to $SWAPCOUNT_FILE, so a script can
// sample any process, ours or another, the same way without its cooperation.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long frames;
static int out = -1;

static double Seconds(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void Count(void) {
    ++frames;
    if (frames % 8 != 0) return;
    if (out < 0) {
        const char* path = getenv("SWAPCOUNT_FILE");
        if (!path) return;
        out = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) return;
    }
    char line[96];
    const int n = snprintf(line, sizeof line, "%ld %.6f %.6f\n", frames,
                           Seconds(CLOCK_PROCESS_CPUTIME_ID), Seconds(CLOCK_MONOTONIC));
    // One fixed-width record at the start of the file: readers see the latest sample.
    char padded[64];
    memset(padded, ' ', sizeof padded);
    memcpy(padded, line, (size_t)n < sizeof padded ? (size_t)n : sizeof padded);
    padded[sizeof padded - 1] = '\n';
    if (pwrite(out, padded, sizeof padded, 0) < 0) return;
}

void SDL_GL_SwapBuffers(void) {
    static void (*next)(void);
    if (!next) next = (void (*)(void))dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers");
    Count();
    if (next) next();
}

void SDL_GL_SwapWindow(void* window) {
    static void (*next)(void*);
    if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    Count();
    if (next) next(window);
}
