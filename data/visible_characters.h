#pragma once
// Text from outside the program (file names and contents, device names, replies) as a
// terminal may show it: none of its bytes reaches the terminal as a control, which could
// set the window title, clear the screen or write the clipboard. The screen draws these
// characters, and the command line's messages print them.

#include <cstdint>
#include <string>
#include <string_view>

// C0 controls and DEL as their control pictures (ESC as U+241B), C1 controls as U+FFFD;
// any other character as it is.
wchar_t visibleCharacter(char32_t code);
// Its characters read as UTF-8, each made visible; bytes that are no UTF-8 are U+FFFD.
std::wstring visibleCharacters(std::string_view bytes);

// The character that the bytes of one key encode: U+FFFD unless they are exactly one
// well-formed UTF-8 character (no overlong form, no surrogate, nothing beyond U+10FFFF).
char32_t utf8Character(std::string_view bytes);

enum class Charset : uint8_t { Utf8, Ascii };

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), read without setting the
// program's.
Charset localeCharset();

// For a message on standard output or error: the characters above with '\n' still ending
// each line, in UTF-8; in ASCII, each control and each character beyond ASCII is '?'.
std::string printable(std::string_view bytes, Charset charset = localeCharset());
