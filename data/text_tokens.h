#pragma once
// The text files are read as tokens separated by any white space; line structure
// carries no meaning.

#include <cstddef>
#include <string_view>

bool isWhiteSpace(char c);

// Reads the token at or after pos into token (size bytes, always terminated) and moves
// pos past it. A token longer than size - 1 is cut there; the rest of it is skipped, not
// taken for the next token. Returns false, leaving token untouched, when no token is left.
bool readToken(std::string_view text, size_t& pos, char* token, size_t size);
