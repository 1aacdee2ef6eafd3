/*
 * Checks which codes missingKeyCodes() picks from a fallback list to add to a terminal's own, and
 * which key codes altSequenceOfEightBitLetter() turns into an escape and a letter.
 */
#include "app/input/key_code_fallbacks.h"

#include <gtest/gtest.h>

namespace {

// The tests use these only as keys that differ from one another.
constexpr uint32_t F5 = 5;
constexpr uint32_t F6 = 6;
constexpr uint32_t HOME = 20;
constexpr uint32_t KEYPAD_CENTER = 30;

using Codes = std::vector<KeyCode>;

// Comparable, and readable when a case fails.
std::vector<std::pair<uint32_t, std::string>> pairs(const Codes& codes) {
    std::vector<std::pair<uint32_t, std::string>> result;
    for (const KeyCode& code : codes) result.emplace_back(code.key, code.bytes);
    return result;
}

TEST(MissingKeyCodes, AddsWhatTheTerminalsTableLacks) {
    const Codes vt100{{F5, "\x1bOt"}, {F6, "\x1bOu"}};
    const Codes xterm{{F5, "\x1b[15~"}, {F6, "\x1b[17~"}};
    // Having a code for F5 and F6 does not keep out others for the same keys; what counts is
    // whether the bytes are already in use.
    EXPECT_EQ(pairs(missingKeyCodes(vt100, xterm)), pairs(xterm));
}

TEST(MissingKeyCodes, NeverTakesACodeTheTerminalGivesAnotherKey) {
    // A terminal whose table sends ESC O u for the keypad's centre keeps it.
    const Codes own{{KEYPAD_CENTER, "\x1bOu"}};
    EXPECT_EQ(pairs(missingKeyCodes(own, {{F6, "\x1bOu"}, {F6, "\x1b[17~"}})),
              pairs({{F6, "\x1b[17~"}}));
}

TEST(MissingKeyCodes, AddsNothingTheTableHasAndEachCodeOnce) {
    const Codes own{{HOME, "\x1b[1~"}};
    // Of four candidates one is left: the first is in the table already, the third has the bytes
    // just given to HOME, and the fourth is empty.
    EXPECT_EQ(pairs(missingKeyCodes(
                  own, {{HOME, "\x1b[1~"}, {HOME, "\x1b[H"}, {F5, "\x1b[H"}, {F5, ""}})),
              pairs({{HOME, "\x1b[H"}}));
}

// The letters with the eighth bit set, and their neighbours that are no letter.
TEST(AltSequenceOfEightBitLetter, TakesOnlyTheLettersWithTheEighthBitSet) {
    // 0xE3 less 0x80 is 0x63, the letter c. 0xE0 and 0xFB would give the neighbours of a and z,
    // and 0x1E3 has the right low byte but is more than eight bits.
    const struct {
        uint32_t key;
        const char* sequence;
    } cases[] = {{0xE3,
                  "\x1b"
                  "c"},
                 {0xE1,
                  "\x1b"
                  "a"},
                 {0xFA,
                  "\x1b"
                  "z"},
                 {0xC3,
                  "\x1b"
                  "C"},
                 {0xC1,
                  "\x1b"
                  "A"},
                 {0xDA,
                  "\x1b"
                  "Z"},
                 {0xE0, ""},
                 {0xFB, ""},
                 {0xC0, ""},
                 {0xDB, ""},
                 {'c', ""},
                 {0x1E3, ""},
                 {0x80 + '1', ""}};
    for (const auto& c : cases)
        EXPECT_EQ(altSequenceOfEightBitLetter(c.key), c.sequence) << std::hex << c.key;
}

}  // namespace
