// Text from outside as the screen and the command line's messages show it: no control gets
// through, readable text stays.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "data/visible_characters.h"

namespace {

// Feeds bytes from outside to three functions and compares what comes out with fixed expectations.
// visibleCharacters gives wide characters for the screen and replaces line ends too, while
// printable gives message text for a charset and keeps its line ends. utf8Character judges the
// bytes of a single key as a whole, so bad bytes give one replacement character there and not one
// for each byte.
struct Shown {
    const char* name;
    std::string bytes;
    std::wstring characters;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside Shown; a
// failing case is then reported by its name and not as a dump of its bytes.
void PrintTo(const Shown& shown, std::ostream* out) { *out << shown.name; }

class VisibleText : public testing::TestWithParam<Shown> {};

TEST_P(VisibleText, ShowsEveryControlAsACharacterOfItsOwn) {
    EXPECT_EQ(visibleCharacters(GetParam().bytes), GetParam().characters);
}

// A C0 control c becomes U+2400 + c, so ESC (0x1B) gives U+241B; Delete has its own sign, U+2421.
// C1 controls and bytes that are not UTF-8 give U+FFFD, one for each bad byte: the surrogate's
// three and the four beyond Unicode make seven. Letters and digits after a hex escape are written
// as escapes where they would otherwise be read as part of it, as \x65 for e. EveryC0 passes its
// length because it starts with a NUL.
INSTANTIATE_TEST_SUITE_P(
    Controls, VisibleText,
    testing::Values(
        Shown{"PlainTextStays", "new1.dat", L"new1.dat"},
        Shown{"Utf8Stays", "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x96\x92 \xF0\x9F\x98\x80",
              L"Gr\u00FC\u00DFe \u2592 \U0001F600"},
        Shown{"EscapeAndBellOfATitleSequence", "\x1b]0;owned\x07", L"\u241B]0;owned\u2407"},
        Shown{"EveryC0", std::string("\0\t\n\r\x1f", 5), L"\u2400\u2409\u240A\u240D\u241F"},
        Shown{"Delete", "a\x7f", L"a\u2421"},
        Shown{"C1AsUtf8", "\xC2\x9B\x32J \xC2\x85 \xC2\xA0", L"\uFFFD2J \uFFFD \u00A0"},
        Shown{"LoneC1Byte", "\x9b\x32J", L"\uFFFD2J"},
        Shown{"EachByteOfNoUtf8", "\xFF\xFE\xC0\xAF", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Shown{"SurrogateAndBeyondUnicode", "\xED\xA0\x80\xF4\x90\x80\x80",
              L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        Shown{"SequenceCutShort", "a\xE2\x96", L"a\uFFFD\uFFFD"},
        Shown{"SequenceCutByAControl", "\xE2\x1b[2J", L"\uFFFD\u241B[2J"}),
    [](const testing::TestParamInfo<Shown>& test) { return test.param.name; });

struct Printed {
    const char* name;
    std::string bytes;
    std::string utf8;
    // One question mark stands for each character outside ASCII, not for each byte: the four bytes
    // of the two letters in the Utf8NameAndC1 case give two.
    std::string ascii;
};

void PrintTo(const Printed& printed, std::ostream* out) { *out << printed.name; }

class PrintableText : public testing::TestWithParam<Printed> {};

TEST_P(PrintableText, KeepsTheLinesAndShowsEveryControlInTheLocalesCharset) {
    EXPECT_EQ(printable(GetParam().bytes, Charset::Utf8), GetParam().utf8);
    EXPECT_EQ(printable(GetParam().bytes, Charset::Ascii), GetParam().ascii);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, PrintableText,
    testing::Values(Printed{"PlainLinesStay", "Load error !\njob1.dat", "Load error !\njob1.dat",
                            "Load error !\njob1.dat"},
                    Printed{"TitleSequence", "a\x1b]0;owned\x07.dat", "a\u241B]0;owned\u2407.dat",
                            "a?]0;owned?.dat"},
                    Printed{"CarriageReturnAndTab", "a\rb\tc", "a\u240Db\u2409c", "a?b?c"},
                    Printed{"Utf8NameAndC1", "Gr\xC3\xBC\xC3\x9F\x65 \xC2\x9B\x32J",
                            "Gr\u00FC\u00DF"
                            "e \uFFFD2J",
                            "Gr??e ?2J"},
                    Printed{"LoneC1ByteAndNoUtf8", "\x9b[2J \xFF", "\uFFFD[2J \uFFFD", "?[2J ?"}),
    [](const testing::TestParamInfo<Printed>& test) { return test.param.name; });

// The bytes of one key: the character they encode when they are exactly one well-formed
// character, else the replacement character.
TEST(Utf8Character, IsTheReplacementCharacterForBytesThatAreNoOneCharacter) {
    // U+10FFFF is the last code point, so F4 8F BF BF is accepted and F4 90 80 80, the next in
    // order, is not.
    const std::pair<std::string, char32_t> keys[] = {
        {"a", U'a'},
        {"\xC3\xA9", U'\u00E9'},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF'},
        {"\xED\xA0\x80", U'\uFFFD'},      // a surrogate
        {"\xC0\xAF", U'\uFFFD'},          // overlong '/'
        {"\xE0\x80\x9B", U'\uFFFD'},      // overlong ESC
        {"\xF4\x90\x80\x80", U'\uFFFD'},  // beyond U+10FFFF
        {"\xE2\x96", U'\uFFFD'},          // cut short
        {"ab", U'\uFFFD'},                // two characters
        {"", U'\uFFFD'},
    };
    // PrintToString escapes the bytes, so a failure can be read in the test's output.
    for (const auto& [bytes, character] : keys)
        EXPECT_EQ(utf8Character(bytes), character) << testing::PrintToString(bytes);
}

}  // namespace
