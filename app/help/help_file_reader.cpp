#include "app/help/help_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "app/help/help_compiled_form.h"
#include "app/help/help_text_form.h"

namespace {

// Far beyond any help text; a larger file is not one and is not read into memory.
constexpr off_t MAX_HELP_FILE = 16 * 1024 * 1024;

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

// The whole file; nothing on a read error.
std::optional<std::string> readAll(int fd, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;  // it shrank meanwhile
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

std::optional<HelpFile> readHelpFile(const char* path) {
    // Not blocking, so that a pipe of that name cannot hold the program up.
    const Descriptor file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (status.st_size > MAX_HELP_FILE) return HelpFile{};
    const std::optional<std::string> bytes = readAll(file.get(), std::size_t(status.st_size));
    if (!bytes) return std::nullopt;
    return parseHelpFile(*bytes);
}

HelpFile parseHelpFile(std::string_view bytes) {
    if (bytes.substr(0, COMPILED_HELP_MAGIC.size()) == COMPILED_HELP_MAGIC)
        return readCompiledHelp(bytes);
    return readTextHelp(bytes);
}
