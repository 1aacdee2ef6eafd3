/*
 * Makes text drawable in two steps: each character gets its visible form, then drawable() replaces
 * what the terminal lacks.
 */
#include "ui/visible_text.h"

#include "data/visible_characters.h"
#include "ui/terminal_glyph.h"

finalcut::FString visibleText(std::string_view bytes) {
    std::wstring shown = visibleCharacters(bytes);
    for (wchar_t& c : shown) c = drawable(c);
    return finalcut::FString{shown};
}

finalcut::FString madeVisible(const finalcut::FString& text) {
    std::wstring shown = text.toWString();
    for (wchar_t& c : shown) c = drawable(visibleCharacter(char32_t(c)));
    return finalcut::FString{shown};
}

finalcut::FString visibleLines(std::string_view bytes) {
    finalcut::FString shown;
    for (std::size_t start = 0;;) {
        const std::size_t end = bytes.find('\n', start);
        // On the last line end is npos, and substr cuts the huge count to what remains; "a\n" so
        // yields an empty second line.
        shown += visibleText(bytes.substr(start, end - start));
        if (end == std::string_view::npos) return shown;
        shown += L'\n';
        start = end + 1;
    }
}
