/*
 * Makes a uniquely named directory under the system's temporary path and resolves the names of
 * files against it. Setup and writing throw on failure, while cleanup ignores errors, since a
 * destructor must not throw.
 */
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "torvan-test-XXXXXX").string();
    // mkdtemp fills in the X's in place, so the error message quotes this untouched copy.
    const std::string tried = pattern;
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory from " + tried + ": " +
                                 std::strerror(errno));
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // After setWritable(false) the entries could not be unlinked, so the owner's rights come back
    // before the removal.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::pathOf(const std::string& name) const { return path_ + "/" + name; }

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing here reports a failed open as well as a failed write; the stream's destructor would
    // swallow the error.
    if (!out.flush()) throw std::runtime_error("cannot write " + pathOf(name));
}

std::optional<std::string> TempDir::read(const std::string& name) const {
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(const std::string& name) const {
    std::error_code ignored;
    return fs::exists(pathOf(name), ignored);
}

std::vector<std::string> TempDir::entries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(path_))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting lets a test compare the whole list.
    std::sort(names.begin(), names.end());
    return names;
}

void TempDir::setWritable(bool writable) const {
    fs::permissions(path_, fs::perms::owner_write,
                    writable ? fs::perm_options::add : fs::perm_options::remove);
}
