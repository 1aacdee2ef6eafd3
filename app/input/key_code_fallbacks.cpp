/*
 * Compares key codes by their bytes alone, whatever key they name, so the first of two wanted
 * codes with equal bytes wins; also turns eight-bit letters into ESC sequences.
 */
#include "app/input/key_code_fallbacks.h"

#include <algorithm>

std::vector<KeyCode> missingKeyCodes(const std::vector<KeyCode>& known,
                                     const std::vector<KeyCode>& wanted) {
    std::vector<KeyCode> missing;
    const auto holds = [](const std::vector<KeyCode>& codes, const std::string& bytes) {
        return std::any_of(codes.begin(), codes.end(),
                           [&](const KeyCode& code) { return code.bytes == bytes; });
    };
    for (const KeyCode& code : wanted)
        if (!code.bytes.empty() && !holds(known, code.bytes) && !holds(missing, code.bytes))
            missing.push_back(code);
    return missing;
}

std::string altSequenceOfEightBitLetter(uint32_t key) {
    const uint32_t letter = key & 0x7F;
    const bool isLetter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
    // 0xE3 is 0x80 plus 0x63, 'c', and gives ESC c; 0x163 has a higher bit set and gives nothing.
    if ((key & ~uint32_t{0x7F}) != 0x80 || !isLetter) return "";
    return std::string{'\x1b', char(letter)};
}
