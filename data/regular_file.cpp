#include "data/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/file_descriptor.h"
#include "data/followed_name.h"

FileOutcome readRegularFile(const char* path, std::size_t limit, std::string& text) {
    FollowedName source;
    if (FileOutcome followed = followName(path, source); !followed.ok()) return followed;
    if (!source.exists) return outcomeOfError(ENOENT);
    // Not blocking, and checked again on what was opened: the name may have changed hands.
    const Descriptor file(openat(source.folder.get(), source.name.c_str(),
                                 O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) return outcomeOfError(errno);
    struct stat status {};
    if (fstat(file.get(), &status) != 0) return outcomeOfError(errno);
    if (!S_ISREG(status.st_mode)) return notAFile(status.st_mode);

    // Read straight into room for the size found at open: a large file is neither copied
    // through a buffer nor moved as the text grows. A file that grows meanwhile is read on.
    text.assign(std::min(std::size_t(status.st_size), limit) + 1, '\0');
    std::size_t held = 0;
    while (held < limit) {
        if (held == text.size()) text.resize(std::min(held * 2 + 4096, limit));
        const ssize_t got = read(file.get(), &text[held], std::min(text.size(), limit) - held);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return outcomeOfError(errno);
        if (got == 0) break;
        held += std::size_t(got);
    }
    text.resize(held);
    return {};
}
