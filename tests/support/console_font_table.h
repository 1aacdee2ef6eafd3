#pragma once
// The characters of a Debian console font, read from its unicode table as psfgettable
// prints it; the tables of two fonts are kept in console_fonts/.

#include <string>
#include <vector>

// Lat15-Fixed16 and Uni2-VGA16: each lacks the dark shade, the half blocks and braille.
const std::vector<std::string>& debianConsoleFonts();

// The characters the font `name` holds.
std::vector<char32_t> consoleFontCharacters(const std::string& name);
