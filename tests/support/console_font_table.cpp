/*
 * Reads a font's characters from its text table under TORVAN_CONSOLE_FONTS, passing over blank
 * lines and those that start with '#'.
 */
#include "tests/support/console_font_table.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

const std::vector<std::string>& debianConsoleFonts() {
    static const std::vector<std::string> names{"Lat15-Fixed16", "Uni2-VGA16"};
    return names;
}

std::vector<char32_t> consoleFontCharacters(const std::string& name) {
    std::ifstream table(std::string(TORVAN_CONSOLE_FONTS) + "/" + name + ".txt");
    if (!table) throw std::runtime_error("no table of the font " + name);
    std::vector<char32_t> characters;
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;  // the glyph's position
        // One glyph may serve several characters: "0 U+0041 U+0391" adds 0x41 and 0x391. Words
        // without the prefix are skipped, and duplicates stay.
        while (words >> word)
            if (word.rfind("U+", 0) == 0)
                characters.push_back(char32_t(std::stoul(word.substr(2), nullptr, 16)));
    }
    return characters;
}
