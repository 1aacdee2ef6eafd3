/*
 * Switches the process's working directory around each test, leaving dir_ before its destructor
 * removes it.
 */
#include "tests/support/in_temp_dir.h"

void InTempDir::SetUp() {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
}

void InTempDir::TearDown() { std::filesystem::current_path(previous_); }
