/*
 * Tests whether the terminal shows a character, and uses that test to pick substitutes. ASCII
 * passes at once; after that a stored console font decides alone, and without one the output
 * encoding or the library's own table does. The font is stored by fitTheLinuxConsoleFont(), so
 * answers given before that call may differ from later ones.
 */
#include "ui/terminal_glyph.h"

#include <final/final.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "os/console_font.h"
#include "ui/glyph_fallback.h"

namespace {

// The characters the library draws of its own accord that some fonts lack.
constexpr wchar_t LIBRARY_GLYPHS[] = {L'\u25BA', L'\u25C4', L'\u25B2', L'\u25BC'};

// Stays empty except on a UTF-8 Linux console.
std::optional<os::ConsoleFont> linuxConsoleFont;

bool libraryConverts(char32_t c) {
    const auto& table = finalcut::FCharMap::getCharEncodeMap();
    return std::any_of(table.begin(), table.end(),
                       [c](const auto& entry) { return char32_t(entry.unicode) == c; });
}

bool terminalShows(char32_t c) {
    if (c < 0x80) return true;
    if (linuxConsoleFont) return linuxConsoleFont->holds(c);
    return finalcut::FVTerm::getFOutput()->getEncoding() == finalcut::Encoding::UTF8 ||
           libraryConverts(c);
}

}  // namespace

wchar_t drawable(wchar_t wanted) { return wchar_t(nearestShown(char32_t(wanted), terminalShows)); }

bool shows(wchar_t c) { return terminalShows(char32_t(c)); }

void fitTheLinuxConsoleFont() {
    auto& terminal = finalcut::FTermData::getInstance();
    if (!terminal.isTermType(finalcut::FTermType::linux_con) ||
        finalcut::FVTerm::getFOutput()->getEncoding() != finalcut::Encoding::UTF8)
        return;
    // Stored before the first shows() below: in UTF-8 without a font every character counts as
    // shown, and nothing would be substituted.
    linuxConsoleFont =
        os::ConsoleFont::ofConsole(STDOUT_FILENO).value_or(os::ConsoleFont::commonToDebianFonts());
    auto& substitutions = terminal.getCharSubstitutionMap();
    for (wchar_t c : LIBRARY_GLYPHS)
        if (!shows(c)) substitutions.setCharMapping({c, drawable(c)});
    substitutions.sort();
    // Without the half blocks the library leaves the buttons' shadows out.
    if (!shows(L'\u2580') || !shows(L'\u2584') || !shows(L'\u2588'))
        terminal.supportShadowCharacter(false);
}
