#include "data/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileOutcome readRegularFile(const char* path, std::size_t limit, std::string& text) {
    struct stat status {};
    if (stat(path, &status) != 0) return outcomeOfError(errno);
    if (!S_ISREG(status.st_mode)) return notAFile(status.st_mode);
    // Not blocking, and checked again on what was opened: the name may have changed hands.
    const Descriptor file(open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return outcomeOfError(errno);
    if (fstat(file.get(), &status) != 0) return outcomeOfError(errno);
    if (!S_ISREG(status.st_mode)) return notAFile(status.st_mode);

    text.clear();
    char chunk[16 * 1024];
    while (text.size() < limit) {
        const ssize_t got = read(file.get(), chunk, std::min(sizeof chunk, limit - text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return outcomeOfError(errno);
        if (got == 0) break;
        text.append(chunk, std::size_t(got));
    }
    return {};
}
