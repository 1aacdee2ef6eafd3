#pragma once

#include <optional>
#include <string>

namespace e2e {

// A fresh directory for one test, removed with everything in it when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string pathOf(const std::string& name) const;

  void write(const std::string& name, const std::string& bytes) const;
  // The whole file byte for byte; nothing when it does not exist.
  std::optional<std::string> read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace e2e
