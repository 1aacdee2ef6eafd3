#include "ui/glyph_fallback.h"

#include <string_view>
#include <utility>

namespace {

// The console's characters that some terminals lack, each with its stand-ins, nearest first.
constexpr std::pair<char32_t, std::u32string_view> STAND_INS[] = {
    {U'\u2591', U"\u2592#"},  // light shade: medium shade
    {U'\u2593', U"\u2592#"},  // dark shade: medium shade
    {U'\u25A0', U"\u2588#"},  // black square: full block
    {U'\u25B2', U"^"},        // the arrows of the scroll bars
    {U'\u25BC', U"v"},
    {U'\u25C4', U"\u25C0<"},  // and the marks of the focused button on a monochrome screen
    {U'\u25BA', U"\u25B6>"},
    {U'\u2022', U"*"},  // bullet
};

}  // namespace

char32_t nearestShown(char32_t wanted, const std::function<bool(char32_t)>& shown) {
    if (shown(wanted)) return wanted;
    for (const auto& [lacking, standIns] : STAND_INS)
        if (lacking == wanted)
            for (char32_t standIn : standIns)
                if (shown(standIn)) return standIn;
    return U'?';
}
