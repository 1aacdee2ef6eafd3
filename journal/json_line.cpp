/*
 * Parses a single JSON object by recursive descent. The reading methods work at the shared
 * position at_, move it past what they accept and return false at the first mismatch; topObject
 * then rejects the whole line, so a position left halfway is not used again. Members of the outer
 * object go into a map with strings decoded and numbers kept as text, while nested objects and
 * arrays are only checked for form.
 */
#include "journal/json_line.h"

#include <cctype>

namespace journal {
namespace {

// The outer object has depth 0, so 17 levels are accepted and the 18th is refused. The limit
// bounds the recursion, so a line of thousands of brackets can't exhaust the stack.
constexpr int MAX_DEPTH = 16;  // deeper nesting is no journal's

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::optional<JsonMembers> topObject() {
        JsonMembers members;
        skipSpace();
        if (!object(&members, 0)) return std::nullopt;
        skipSpace();
        // Text after the closing brace refuses the line, so two objects run together are not
        // mistaken for the first alone.
        if (at_ != text_.size()) return std::nullopt;
        return members;
    }

private:
    bool more() const { return at_ < text_.size(); }
    // The end of the text and a NUL byte both give '\0' here; more() tells them apart.
    char peek() const { return more() ? text_[at_] : '\0'; }
    bool take(char c) {
        if (peek() != c || !more()) return false;
        ++at_;
        return true;
    }
    void skipSpace() {
        while (more() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n'))
            ++at_;
    }
    // Moves at_ only on a full match. What follows the word is not looked at: in "truex" the x is
    // refused by the caller, which expects a comma or a closing bracket.
    bool word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    // members: where the object's members go; null for a nested one, only checked.
    bool object(JsonMembers* members, int depth) {
        if (depth > MAX_DEPTH || !take('{')) return false;
        skipSpace();
        // The empty object is settled before the loop because the loop demands a key each time
        // round, which is also what refuses a comma right before the closing brace.
        if (take('}')) return true;
        for (;;) {
            skipSpace();
            std::string key;
            if (!string(key)) return false;
            skipSpace();
            if (!take(':')) return false;
            skipSpace();
            JsonValue value;
            if (!anyValue(value, depth)) return false;
            // emplace leaves an existing key alone and reports it, so a repeated key refuses the
            // line instead of one value silently winning.
            if (members && !members->emplace(std::move(key), std::move(value)).second) return false;
            skipSpace();
            if (take('}')) return true;
            if (!take(',')) return false;
        }
    }

    bool array(int depth) {
        if (depth > MAX_DEPTH || !take('[')) return false;
        skipSpace();
        if (take(']')) return true;
        for (;;) {
            skipSpace();
            JsonValue value;
            if (!anyValue(value, depth)) return false;
            skipSpace();
            if (take(']')) return true;
            if (!take(',')) return false;
        }
    }

    bool anyValue(JsonValue& value, int depth) {
        const char c = peek();
        if (c == '"') {
            value.kind = JsonValue::Kind::String;
            return string(value.text);
        }
        if (c == '{' || c == '[') {
            value.kind = JsonValue::Kind::Nested;
            return c == '{' ? object(nullptr, depth + 1) : array(depth + 1);
        }
        if (word("true") || word("false")) {
            value.kind = JsonValue::Kind::Boolean;
            value.text = c == 't' ? "true" : "false";
            return true;
        }
        if (word("null")) {
            value.kind = JsonValue::Kind::Null;
            return true;
        }
        // Whatever matched nothing above is tried as a number, which refuses it unless it starts
        // with a minus sign or a digit.
        value.kind = JsonValue::Kind::Number;
        return number(value.text);
    }

    bool digits() {
        const std::size_t from = at_;
        while (more() && std::isdigit(static_cast<unsigned char>(peek()))) ++at_;
        return at_ > from;
    }

    bool number(std::string& out) {
        const std::size_t from = at_;
        take('-');
        if (take('0')) {
            // JSON allows no leading zeros: 0 and 0.5 pass, 012 does not.
            if (std::isdigit(static_cast<unsigned char>(peek()))) return false;
        } else if (!digits()) {
            return false;
        }
        if (take('.') && !digits()) return false;
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            // At most one sign is taken, since the minus is tried only when there was no plus.
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        out.assign(text_.substr(from, at_ - from));
        return true;
    }

    // The first byte carries the length mark and the top bits, each following byte six more bits.
    // Code 0xE9 becomes C3 A9.
    static void appendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    bool hex4(uint32_t& code) {
        if (text_.size() - at_ < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= uint32_t(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= uint32_t(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= uint32_t(c - 'A' + 10);
            } else {
                return false;
            }
        }
        return true;
    }

    // \uXXXX, a surrogate pair as one character; a lone surrogate is refused.
    bool unicodeEscape(std::string& out) {
        uint32_t code = 0;
        if (!hex4(code)) return false;
        // A low surrogate may only come second, so one found first has no partner.
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (!word("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half supplies ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    bool string(std::string& out) {
        if (!take('"')) return false;
        while (more()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // Control characters must be escaped in JSON. The cast keeps bytes from 0x80 up from
            // turning negative where char is signed; they are copied unchanged, without a check
            // that they form valid UTF-8.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (!more()) return false;
            const char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u':
                if (!unicodeEscape(out)) return false;
                break;
            default:
                return false;
            }
        }
        // The text ended before the closing quote, as in a line cut off inside a string.
        return false;
    }

    // Only a view, so the line must outlive the parser; the results hold their own copies.
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<JsonMembers> parseJsonObject(std::string_view line) {
    return Parser(line).topObject();
}

}  // namespace journal
