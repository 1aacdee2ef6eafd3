#include "data/text_tokens.h"

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool readToken(std::string_view text, size_t& pos, char* token, size_t size) {
    while (pos < text.size() && isWhiteSpace(text[pos])) ++pos;
    if (pos == text.size() || size == 0) return false;
    size_t length = 0;
    for (; pos < text.size() && !isWhiteSpace(text[pos]); ++pos) {
        if (length + 1 < size) token[length++] = text[pos];
    }
    token[length] = '\0';
    return true;
}
