#include "ui/terminal_glyph.h"

#include <final/final.h>

#include <algorithm>
#include <utility>

namespace {

// Characters of the console's screens that the library's table lacks, and their nearest
// that it has.
constexpr std::pair<wchar_t, wchar_t> NEAREST[] = {
    {L'\u2591', L'\u2592'},  // light shade: medium shade
    {L'\u2593', L'\u2592'},  // dark shade: medium shade
    {L'\u25A0', L'\u2588'},  // black square: full block
};

bool libraryConverts(wchar_t c) {
    const auto& table = finalcut::FCharMap::getCharEncodeMap();
    return std::any_of(table.begin(), table.end(),
                       [c](const auto& entry) { return entry.unicode == c; });
}

}  // namespace

wchar_t drawable(wchar_t wanted) {
    if (wanted < 0x80 ||
        finalcut::FVTerm::getFOutput()->getEncoding() == finalcut::Encoding::UTF8 ||
        libraryConverts(wanted))
        return wanted;
    for (const auto& [lacking, nearest] : NEAREST)
        if (lacking == wanted) return nearest;
    return L'?';
}
