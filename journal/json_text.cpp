/*
 * Builds JSON text directly in strings, with no document tree behind it. JsonObject keeps an
 * unfinished object in body_, starting with its opening brace; the adders go through addKey for
 * the comma, key and colon, then append one value, and json() closes a copy, so an object can be
 * read and still be extended. String text, keys as well as values, passes through
 * appendJsonString, which asks utf8SequenceLength what it may copy unchanged.
 */
#include "journal/json_text.h"

#include <cstdio>

namespace journal {
namespace {

// The length of the valid UTF-8 sequence at the start of text, 0 when there is none:
// no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so text must not be empty.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, so after E0 the second byte starts
        // at A0.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end is never read past.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Skips one byte, not the length the lead promised: C3 41 becomes U+FFFD and then
                // A.
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += char(c);
            }
        }
    }
    out += '"';
}

void JsonObject::addKey(std::string_view key) {
    // A size of 1 is the brace alone, so the first member gets no comma.
    if (body_.size() > 1) body_ += ',';
    appendJsonString(body_, key);
    body_ += ':';
}

JsonObject& JsonObject::text(std::string_view key, std::string_view value) {
    addKey(key);
    appendJsonString(body_, value);
    return *this;
}

JsonObject& JsonObject::number(std::string_view key, int64_t value) {
    addKey(key);
    body_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::flag(std::string_view key, bool value) {
    addKey(key);
    body_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::object(std::string_view key, const JsonObject& value) {
    addKey(key);
    body_ += value.json();
    return *this;
}

}  // namespace journal
