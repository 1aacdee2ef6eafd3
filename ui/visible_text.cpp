/*
 * Decodes bytes as UTF-8 one character at a time, swaps each control for a printable symbol, and
 * then, for text bound for the screen, swaps what the terminal lacks for something it can draw.
 * Malformed input does not stop the scan: a bad byte yields one replacement character and decoding
 * goes on. visibleLines() splits at line ends first, since the other functions would turn them
 * into pictures.
 */
#include "ui/visible_text.h"

#include "ui/terminal_glyph.h"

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
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {REPLACEMENT, 1};
    }
    // Cut off by the end of the text; only the lead is used up, so the bytes after it are decoded
    // afresh.
    if (bytes.size() - at < length) return {REPLACEMENT, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next)) return {REPLACEMENT, 1};
        // E2 82 AC: 0x02, then 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // E0 80 AF has the right shape but gives 0x2F, below the 0x800 its length requires.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {REPLACEMENT, 1};
    return {code, length};
}

wchar_t visible(char32_t code) {
    if (code < 0x20) return CONTROL_PICTURES + wchar_t(code);
    if (code == 0x7F) return DELETE_PICTURE;
    if (code >= 0x80 && code <= 0x9F) return REPLACEMENT;
    return wchar_t(code);
}

}  // namespace

std::wstring visibleCharacters(std::string_view bytes) {
    std::wstring shown;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto [code, length] = decodeAt(bytes, at);
        shown += visible(code);
        at += length;
    }
    return shown;
}

finalcut::FString visibleText(std::string_view bytes) {
    std::wstring shown = visibleCharacters(bytes);
    // Comes after visible(), because the terminal may lack the control pictures too.
    for (wchar_t& c : shown) c = drawable(c);
    return finalcut::FString{shown};
}

finalcut::FString madeVisible(const finalcut::FString& text) {
    std::wstring shown = text.toWString();
    for (wchar_t& c : shown) c = drawable(visible(char32_t(c)));
    return finalcut::FString{shown};
}

finalcut::FString visibleLines(std::string_view bytes) {
    finalcut::FString shown;
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('\n', start);
        // On the last line end is npos, so the count is oversized and substr stops at the text's
        // end.
        shown += visibleText(bytes.substr(start, end - start));
        if (end == std::string_view::npos) return shown;
        shown += L'\n';
        start = end + 1;
    }
}
