#pragma once
// The control socket's answers: one JSON object a line, {"ok":true,...} or
// {"ok":false,"error":"..."}. Texts are escaped so that no answer can break its line or
// its object, whatever a project path holds.

#include <cstdint>
#include <string>
#include <string_view>

class ControlAnswer {
public:
    explicit ControlAnswer(bool ok);

    ControlAnswer& text(std::string_view key, std::string_view value);
    ControlAnswer& number(std::string_view key, int64_t value);
    ControlAnswer& flag(std::string_view key, bool value);
    // The object, without a line end.
    std::string line() const { return body_ + "}"; }

private:
    void key(std::string_view name);
    std::string body_;
};

// {"ok":false,"error":why}
std::string controlError(std::string_view why);

// value as a JSON string, quotes included: control characters as \u escapes, and a byte
// that does not belong to UTF-8 as U+FFFD, so every answer is valid JSON.
std::string jsonString(std::string_view value);
