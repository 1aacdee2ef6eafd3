#pragma once
// Reads one journal line back: a JSON object whose members the reader looks up by key.
// Whatever else a line holds (garbage, NUL bytes, a cut-off end, another program's text)
// gives no object; nothing in it can make the reader fail otherwise.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace journal {

struct JsonValue {
    enum class Kind : uint8_t { String, Number, Boolean, Null, Nested };
    Kind kind = Kind::Null;
    std::string text;  // a string's decoded value, a number's digits, "true" or "false"
};

using JsonMembers = std::map<std::string, JsonValue, std::less<>>;

// The members of the one object that line holds, spaces around it allowed; none when the
// line is anything else, or names a key twice.
std::optional<JsonMembers> parseJsonObject(std::string_view line);

}  // namespace journal
