/*
 * Ties a directory's life to that of an object: the constructor creates it and the destructor
 * deletes it. If creation fails the path stays empty, so callers check valid() before they use
 * path().
 */
#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it
// when the test ends.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        // mkdtemp writes the final name over the X characters, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "torvan-test-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchDirectory()
    {
        // The overloads with an error code do not throw out of the destructor. Owner rights come
        // back first, because a directory without them cannot be emptied by an ordinary user.
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    bool valid() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
