#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

void appendUtf8(std::string& out, char32_t codePoint);
// Malformed bytes decode as U+FFFD, so a typo in a test shows instead of vanishing.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace e2e
