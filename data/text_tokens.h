#pragma once
// The text files are read as tokens separated by any white space; line structure
// carries no meaning.

#include <cstddef>
#include <string_view>

bool isWhiteSpace(char c);

// The whole token at or after pos, as it stands in text; pos moves past it. False, leaving
// token untouched, when no token is left.
bool nextToken(std::string_view text, size_t& pos, std::string_view& token);

// The same into token (size bytes, always terminated). A token longer than size - 1 is cut
// there; the rest of it is skipped, not taken for the next token.
bool readToken(std::string_view text, size_t& pos, char* token, size_t size);
