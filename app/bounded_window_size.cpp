/*
 * Puts a wrapper in the place of the screen library's system-call object. The wrapper owns the
 * object it replaces and forwards the calls to it, changing only the answer to a window size query
 * on its way back.
 */
#include "app/bounded_window_size.h"

#include <final/final.h>

#include <sys/ioctl.h>

#include <algorithm>
#include <cstdarg>
#include <memory>
#include <utility>

#include "app/screen_size.h"

namespace {

// The library's own system calls, but for the size of the window: the library asks for it
// only with TIOCGWINSZ, at start and after every resize.
class BoundedSystem final : public finalcut::FSystem {
public:
    explicit BoundedSystem(std::unique_ptr<finalcut::FSystem> system)
        : system_(std::move(system)) {}

    // A variadic argument cannot be forwarded as it stands, so it is taken out as a pointer and
    // handed on as an ordinary one.
    int ioctl(int fd, unsigned long request, ...) override {
        va_list args;
        va_start(args, request);
        void* argument = va_arg(args, void*);
        va_end(args);
        const int result = system_->ioctl(fd, request, argument);
        // After a failed call the structure need not hold a size, so it is left alone and the
        // result passes through.
        if (result == 0 && request == TIOCGWINSZ) {
            auto* size = static_cast<winsize*>(argument);
            // Each axis is bounded by itself: a window 5000 columns wide and 24 rows high loses
            // columns but keeps its rows, if MAX_ROWS is at least 24.
            size->ws_col = std::min<unsigned short>(size->ws_col, MAX_COLUMNS);
            size->ws_row = std::min<unsigned short>(size->ws_row, MAX_ROWS);
        }
        return result;
    }

    unsigned char inPortByte(unsigned short port) override { return system_->inPortByte(port); }
    void outPortByte(unsigned char value, unsigned short port) override {
        system_->outPortByte(value, port);
    }
    int isTTY(int fd) const override { return system_->isTTY(fd); }
    int open(const char* path, int flags, ...) override {
        va_list args;
        va_start(args, flags);
        const int mode = va_arg(args, int);
        va_end(args);
        return system_->open(path, flags, mode);
    }
    int close(int fd) override { return system_->close(fd); }
    FILE* fopen(const char* path, const char* mode) override { return system_->fopen(path, mode); }
    int fclose(FILE* file) override { return system_->fclose(file); }
    int fputs(const char* text, FILE* file) override { return system_->fputs(text, file); }
    int putchar(int c) override { return system_->putchar(c); }
    uid_t getuid() override { return system_->getuid(); }
    uid_t geteuid() override { return system_->geteuid(); }
    int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size,
                   struct passwd** result) override {
        return system_->getpwuid_r(uid, entry, buffer, size, result);
    }
    char* realpath(const char* path, char* resolved) override {
        return system_->realpath(path, resolved);
    }

private:
    std::unique_ptr<finalcut::FSystem> system_;
};

}  // namespace

void boundWindowSize() {
    std::unique_ptr<finalcut::FSystem>& system = finalcut::FSystem::getInstance();
    // The slot is held by reference, so the assignment changes the library's own object. The
    // earlier one is moved into the wrapper before the slot is overwritten, and so outlives the
    // swap.
    system = std::make_unique<BoundedSystem>(std::move(system));
}
