#include "app/input/escape_split.h"

#include <algorithm>

namespace {

constexpr char ESC = '\x1b';

bool startsWith(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// The character `rest` starts with: its lead and the continuation bytes that follow, as many
// as the lead announces, or 0 while more may come. A byte that leads nothing stands alone,
// and so does a lead whose sequence a byte that continues nothing cuts: that byte starts the
// next key, which may be the Stop.
std::size_t characterLength(std::string_view rest) {
    const std::size_t announced = announcedLength(static_cast<unsigned char>(rest[0]));
    for (std::size_t i = 1; i < announced; ++i) {
        if (i >= rest.size()) return 0;
        if (!continuesCharacter(rest[i])) return i;
    }
    return announced;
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

std::size_t announcedLength(unsigned char lead) {
    return lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

bool continuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

std::size_t inputLength(std::string_view rest, const std::vector<std::string>& known) {
    if (rest[0] != ESC) return characterLength(rest);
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
