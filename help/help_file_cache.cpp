#include "help/help_file_cache.h"

#include <optional>

#include "help/help_file_reader.h"

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

FileIdentity identityOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

}  // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           sameTime(modified, other.modified) && sameTime(changed, other.changed);
}

LoadedHelp* HelpFileCache::load(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        loaded_.reset();  // the reader would refuse it too; nothing is kept of a file gone
        return nullptr;
    }
    const FileIdentity identity = identityOf(status);
    if (loaded_ && identity == identity_) return loaded_.get();
    // Taken before the read, so that a change while it reads shows at the next load. The
    // old file goes first: two large ones are never held at once.
    loaded_.reset();
    std::optional<HelpFile> file = readHelpFile(path.c_str());
    if (!file) return nullptr;
    loaded_ = std::make_unique<LoadedHelp>(LoadedHelp{std::move(*file), {}});
    identity_ = identity;
    return loaded_.get();
}
