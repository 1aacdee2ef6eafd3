/*
 * Builds a one-line JSON object by appending to a single string. The constructor opens the object
 * with its "ok" member, each adder goes through key(), and line() adds the closing brace to a
 * copy, so the body itself stays open. jsonString escapes both names and text values, with
 * utf8Length deciding which high bytes pass unchanged.
 */
#include "control/control_answer.h"

#include <cstdio>

namespace {

// The length of the UTF-8 sequence at the start of text, or 0 when it is not one.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    uint32_t least = 0;  // overlong forms are not UTF-8
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, so that a sequence cut off by the end of text is never read past.
    if (text.size() < length) return 0;
    // Keeps the lead byte's payload bits: 0x1f, 0x0f or 0x07 for 2, 3 or 4 bytes. For e2 82 ac the
    // code goes 0x2, 0x82, 0x20ac.
    uint32_t code = lead & (0x7fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return length;
}

}  // namespace

std::string jsonString(std::string_view value) {
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size();) {
        const auto c = static_cast<unsigned char>(value[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else if (c >= 0x80) {
            const std::size_t length = utf8Length(value.substr(i));
            if (length == 0) {
                out += "\\ufffd";
                ++i;
                continue;
            }
            out.append(value.substr(i, length));
            i += length;
            continue;
        } else {
            out += char(c);
        }
        ++i;
    }
    return out + "\"";
}

ControlAnswer::ControlAnswer(bool ok) : body_(ok ? "{\"ok\":true" : "{\"ok\":false") {}

// The leading comma is always right because the constructor has already written "ok".
void ControlAnswer::key(std::string_view name) {
    body_ += ',';
    body_ += jsonString(name);
    body_ += ':';
}

ControlAnswer& ControlAnswer::text(std::string_view name, std::string_view value) {
    key(name);
    body_ += jsonString(value);
    return *this;
}

ControlAnswer& ControlAnswer::number(std::string_view name, int64_t value) {
    key(name);
    body_ += std::to_string(value);
    return *this;
}

ControlAnswer& ControlAnswer::flag(std::string_view name, bool value) {
    key(name);
    body_ += value ? "true" : "false";
    return *this;
}

std::string controlError(std::string_view why) {
    return ControlAnswer(false).text("error", why).line();
}
