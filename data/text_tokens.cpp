/*
 * Splits text into tokens at white space, with the caller keeping pos from one call to the next.
 * readToken gets its token through nextToken and copies it into a fixed buffer.
 */
#include "data/text_tokens.h"

#include <cstring>

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool nextToken(std::string_view text, size_t& pos, std::string_view& token) {
    while (pos < text.size() && isWhiteSpace(text[pos])) ++pos;
    if (pos == text.size()) return false;
    const size_t start = pos;
    while (pos < text.size() && !isWhiteSpace(text[pos])) ++pos;
    token = text.substr(start, pos - start);
    return true;
}

bool readToken(std::string_view text, size_t& pos, char* token, size_t size) {
    std::string_view whole;
    if (size == 0 || !nextToken(text, pos, whole)) return false;
    // With size 4, "12345" becomes "123", as the last byte is kept for the terminator.
    const size_t length = whole.size() < size - 1 ? whole.size() : size - 1;
    memcpy(token, whole.data(), length);
    token[length] = '\0';
    return true;
}
