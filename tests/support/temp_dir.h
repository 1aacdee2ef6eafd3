#pragma once

#include <optional>
#include <string>
#include <vector>

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDir {
public:
    // Throws when no directory can be made: a test never runs without its own.
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const;

    // Throws when the bytes cannot all be written.
    void write(const std::string& name, const std::string& bytes) const;
    // The whole file byte for byte; nothing when it does not exist.
    std::optional<std::string> read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The names directly inside, sorted: shows what a test left behind.
    std::vector<std::string> entries() const;

    // For the directory itself, not what is in it. Removal at the end works either way.
    void setWritable(bool writable) const;

private:
    std::string path_;
};
