#pragma once
// The characters the font of a Linux text console holds. Debian's console fonts (Lat15,
// Uni2 and Uni3 in VGA, Fixed and Terminus) have the shades, the full block and the box
// lines, but neither the dark shade nor the half blocks nor any braille; the console shows
// a character its font lacks as the font's replacement glyph.

#include <optional>
#include <vector>

namespace os {

class ConsoleFont {
public:
    explicit ConsoleFont(std::vector<char32_t> characters);

    // The font of the text console open on fd, from the kernel's map of it (GIO_UNIMAP);
    // nullopt where there is none, as on a pseudo-terminal.
    static std::optional<ConsoleFont> ofConsole(int fd);
    // The characters that every one of Debian's console fonts holds.
    static ConsoleFont commonToDebianFonts();

    bool holds(char32_t c) const;

private:
    std::vector<char32_t> characters_;  // sorted
};

}  // namespace os
