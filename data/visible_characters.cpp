/*
 * Decodes outside bytes as UTF-8 and replaces what a terminal would act on. visibleCharacters,
 * utf8Character and printable all go through decodeAt, which takes at least one byte even from
 * malformed input, so the loops over a text come to an end. visibleCharacter then maps the
 * controls, and printable encodes the result again for the chosen character set.
 */
#include "data/visible_characters.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <utility>

namespace {

constexpr wchar_t CONTROL_PICTURES = 0x2400;  // U+2400 + the C0 control
constexpr wchar_t DELETE_PICTURE = 0x2421;
constexpr wchar_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character that starts at bytes[at], and how many bytes it takes; a byte that starts
// no well-formed sequence (overlong forms and surrogates included) is one REPLACEMENT.
std::pair<char32_t, std::size_t> decodeAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    // C0 and C1 could only start overlong forms, and F5 upwards would lie beyond U+10FFFF, so none
    // of them is a lead. For E2 82 AC the code starts as 2, becomes 0x82, then 0x20AC.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {REPLACEMENT, 1};
    }
    // A sequence cut short by the end costs only its lead; the bytes after it are decoded on their
    // own.
    if (bytes.size() - at < length) return {REPLACEMENT, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next)) return {REPLACEMENT, 1};
        code = (code << 6) | (next & 0x3F);
    }
    // The lead alone does not rule these out: E0 80 80 gives 0, below its least of 0x800, and ED
    // A0 80 gives the surrogate U+D800.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {REPLACEMENT, 1};
    return {code, length};
}

void appendUtf8(std::string& text, char32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

Charset charsetOfEnvironment() {
    const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return Charset::Ascii;
    // Compared before the locale is freed, since the returned string need not outlive it.
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
    freelocale(user);
    return utf8 ? Charset::Utf8 : Charset::Ascii;
}

}  // namespace

wchar_t visibleCharacter(char32_t code) {
    if (code < 0x20) return CONTROL_PICTURES + wchar_t(code);
    if (code == 0x7F) return DELETE_PICTURE;
    if (code >= 0x80 && code <= 0x9F) return REPLACEMENT;
    return wchar_t(code);
}

std::wstring visibleCharacters(std::string_view bytes) {
    std::wstring shown;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [code, length] = decodeAt(bytes, at);
        shown += visibleCharacter(code);
        at += length;
    }
    return shown;
}

char32_t utf8Character(std::string_view bytes) {
    if (bytes.empty()) return REPLACEMENT;
    const auto [code, length] = decodeAt(bytes, 0);
    // Bytes left over mean more than one character: "ab" uses one byte of two and gives U+FFFD.
    return length == bytes.size() ? code : REPLACEMENT;
}

Charset localeCharset() {
    static const Charset charset = charsetOfEnvironment();
    return charset;
}

std::string printable(std::string_view bytes, Charset charset) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [code, length] = decodeAt(bytes, at);
        at += length;
        // Tested before visibleCharacter, which would turn the line end into U+240A.
        if (code == '\n') {
            text += '\n';
        } else if (charset == Charset::Utf8) {
            appendUtf8(text, visibleCharacter(code));
        } else {
            // One '?' stands for a whole decoded character, so a two-byte letter gives one, not
            // two.
            text += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '?';
        }
    }
    return text;
}
