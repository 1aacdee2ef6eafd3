// Preloaded into the console by the scenarios of an internal fault: opening the file that
// TORVAN_TEST_THROWING_OPEN names throws, from inside the console's own call, as a fault of
// its code would. The console itself has no way to raise one, and must not have.
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" int openat(int folder, const char* name, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list more;
        va_start(more, flags);
        mode = va_arg(more, mode_t);
        va_end(more);
    }
    const char* armed = std::getenv("TORVAN_TEST_THROWING_OPEN");
    if (armed && *armed && std::strcmp(name, armed) == 0)
        throw std::logic_error("a fault planted by the test");
    using Open = int (*)(int, const char*, int, ...);
    static const auto next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "openat"));
    return next(folder, name, flags, mode);
}
