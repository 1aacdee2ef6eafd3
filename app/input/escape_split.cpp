#include "app/input/escape_split.h"

#include <algorithm>

namespace {

constexpr char ESC = '\x1b';

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Length of a control sequence ESC [ ... or ESC O x without a known meaning; 0 while
// its final byte has not come.
std::size_t unknownSequenceLength(std::string_view rest) {
    if (rest[1] == 'O') return rest.size() >= 3 ? 3 : 0;
    for (std::size_t i = 2; i < rest.size(); ++i)
        if (rest[i] >= 0x40 && rest[i] <= 0x7E) return i + 1;
    return 0;
}

}  // namespace

std::size_t inputLength(std::string_view rest, const std::vector<std::string>& known) {
    if (rest[0] != ESC) {
        const std::size_t length = utf8Length(static_cast<unsigned char>(rest[0]));
        return rest.size() >= length ? length : 0;
    }
    if (rest.size() == 1 || rest[1] == ESC) return 1;
    if (startsWith(rest, "\x1b[M")) return rest.size() >= 6 ? 6 : 0;  // three raw bytes follow
    std::size_t longest = 0;
    bool couldGrow = false;
    for (const std::string& sequence : known) {
        if (sequence.size() > longest && startsWith(rest, sequence)) longest = sequence.size();
        if (sequence.size() > rest.size() && startsWith(sequence, rest)) couldGrow = true;
    }
    if (couldGrow) return 0;  // the rest of a longer key may still be on its way
    // ESC [ and ESC O stand for Alt-[ and Alt-O only alone; with more they open a sequence.
    const bool opensSequence = (rest[1] == '[' || rest[1] == 'O') && rest.size() > 2;
    if (longest > 2 || (longest > 0 && !opensSequence)) return longest;
    if (opensSequence) return unknownSequenceLength(rest);
    return 1;  // ESC before a character that starts no known key: Esc, then the character
}

std::optional<std::vector<std::string>> splitAfterLoneEscape(
    std::string_view pending, const std::vector<std::string>& known) {
    if (!startsWith(pending, "\x1b\x1b")) return std::nullopt;
    std::vector<std::string> keys{std::string(1, ESC)};
    for (std::string_view rest = pending.substr(1); !rest.empty();) {
        const std::size_t length = inputLength(rest, known);
        if (length == 0) return std::nullopt;
        keys.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return keys;
}
