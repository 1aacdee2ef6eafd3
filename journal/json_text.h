#pragma once
// The journal's lines are JSON objects: a person reads them, a script parses them. This
// writes them; the keys are the program's own, the values may hold any bytes.

#include <cstdint>
#include <string>
#include <string_view>

namespace journal {

// text as a JSON string with its quotes: '"', '\\' and every control byte escaped, and
// each byte that is not part of valid UTF-8 written as U+FFFD, so the line stays text.
void appendJsonString(std::string& out, std::string_view text);

// One object, its members in the order they are added. The four adders have different
// names: a string literal would otherwise pick the bool overload.
class JsonObject {
public:
    JsonObject& text(std::string_view key, std::string_view value);
    JsonObject& number(std::string_view key, int64_t value);
    JsonObject& flag(std::string_view key, bool value);
    JsonObject& object(std::string_view key, const JsonObject& value);
    std::string json() const { return body_ + "}"; }

private:
    void addKey(std::string_view key);
    std::string body_ = "{";
};

}  // namespace journal
