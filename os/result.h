#pragma once
// How an operation of the program that can fail says how it went: ok, or the kind of
// failure, which the caller acts on or words its message by, and a line in the operator's
// words where the kind alone says too little. One type for every layer, so it lies in the
// lowest. Success is the kind's first value, None.

#include <cstdint>
#include <string>
#include <utility>

template <typename Problem>
struct Result {
    Problem problem{};
    std::string detail;  // empty where the problem says enough

    bool ok() const { return problem == Problem{}; }
};

// For failures that only their words tell apart.
enum class Plain : uint8_t { None, Failed };
using Status = Result<Plain>;

inline Status failedWith(std::string detail) { return {Plain::Failed, std::move(detail)}; }
