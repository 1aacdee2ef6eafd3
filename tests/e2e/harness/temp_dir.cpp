/*
 * Makes a uniquely named directory, reads and writes files in it by name, and removes it with its
 * contents on destruction.
 */
#include "harness/temp_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace e2e {

namespace {

std::string tempRoot() {
  const char* root = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return root && *root ? root : "/tmp";
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = tempRoot() + "/torvan-e2e-XXXXXX";
  // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data()))
    throw std::runtime_error("cannot make a temporary directory from " + pattern + ": " +
                             std::strerror(errno));
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code form reports failure without throwing, which a destructor must not do.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::pathOf(const std::string& name) const { return path_ + "/" + name; }

void TempDir::write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(pathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing here brings out errors that buffering would hide until the stream closes; a failed
  // open ends up here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + pathOf(name));
}

std::optional<std::string> TempDir::read(const std::string& name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  // A file that cannot be opened gives nothing, while an empty file gives an empty string.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::exists(const std::string& name) const {
  std::error_code ignored;
  return std::filesystem::exists(pathOf(name), ignored);
}

}  // namespace e2e
