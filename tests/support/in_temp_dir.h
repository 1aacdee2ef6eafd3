#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

// For code that opens its files by bare name: each test runs inside a fresh directory.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const TempDir& dir() const { return dir_; }
    void writeFile(const std::string& name, const std::string& bytes) const {
        dir_.write(name, bytes);
    }
    // "" when the file is not there.
    std::string readFile(const std::string& name) const { return dir_.read(name).value_or(""); }
    std::vector<std::string> entries() const { return dir_.entries(); }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};
