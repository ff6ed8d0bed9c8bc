/* Loaded into the game by bench/window_cost.sh (LD_PRELOAD): counts the window's
   presents, whichever way it draws, into a counter file the benchmark reads. The
   counter is a 64-bit number at the start of the file named by QTOD_PRESENT_COUNTER. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;

static void Count(void) {
  if (counter == NULL) {
    const char* path = getenv("QTOD_PRESENT_COUNTER");
    if (path == NULL) return;
    int fd = open(path, O_RDWR);
    if (fd < 0) return;
    void* map = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (map == MAP_FAILED) return;
    counter = map;
  }
  __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

#define FORWARD(ret, name, params, args)                \
  ret name params {                                     \
    static ret(*next) params;                           \
    if (next == NULL) next = (ret(*) params)dlsym(RTLD_NEXT, #name); \
    Count();                                            \
    return next args;                                   \
  }

FORWARD(void, SDL_RenderPresent, (void* renderer), (renderer))
FORWARD(int, SDL_UpdateWindowSurface, (void* window), (window))
FORWARD(int, SDL_UpdateWindowSurfaceRects, (void* window, const void* rects, int n),
        (window, rects, n))
