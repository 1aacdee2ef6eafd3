#pragma once
// The terminal sends Esc as a lone ESC byte, and most other keys as sequences that begin
// with one. An ESC followed at once by another ESC can only be the Esc key on its own, yet
// the library's reader takes the bytes together as one unknown key and drops them. This
// splits such bytes into the keys they were. Framework-free, tested without a screen.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How many bytes a character with this lead byte takes as the screen library's parser
// counts them, whatever follows; and whether a byte continues a character begun before it.
std::size_t announcedLength(unsigned char lead);
bool continuesCharacter(char byte);

// The length of the key or mouse report at the start of `rest` (not empty), or 0 when it
// is not complete yet. `known` holds the sequences the terminal's keys send.
std::size_t inputLength(std::string_view rest, const std::vector<std::string>& known);

// `pending` when it starts with two ESC bytes: each key's bytes, in order, the first being
// the lone ESC. Nothing when `pending` does not start so, or when its last key is not
// complete yet.
std::optional<std::vector<std::string>> splitAfterLoneEscape(std::string_view pending,
                                                             const std::vector<std::string>& known);
