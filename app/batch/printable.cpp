/*
 * Copies text byte by byte for display; a two-byte C1 control such as C2 9B becomes a single '?',
 * while C2 A9 passes through whole.
 */
#include "app/batch/printable.h"

std::string printable(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            shown += '?';
            ++i;
        } else {
            shown += c < 0x20 || c == 0x7F ? '?' : char(c);
        }
    }
    return shown;
}
