// The wrapping rule of the help window, and where a byte of the text is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_layout.h"
#include "tests/help/topic_printer.h"

namespace {

// Lays out small topics with layOutTopic and checks the lines cut, the offset each line keeps into
// the joined text of all paragraphs, the way back from an offset to line and column with placeOf,
// and the width found by widestLine. The table of wrapping cases fixes the rule by example; the
// tests after it rely on the same cuts.
std::vector<std::string> textsOf(const std::vector<HelpLine>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.emplace_back(line.text);
    return texts;
}

struct Wrapping {
    const char* name;
    std::vector<HelpParagraph> paragraphs;
    std::size_t width;
    std::vector<std::string> lines;
};

void PrintTo(const Wrapping& c, std::ostream* out) { *out << c.name; }

class WrappingRule : public testing::TestWithParam<Wrapping> {};

TEST_P(WrappingRule, CutsLinesAsTheClassicViewerDoes) {
    HelpTopic topic;
    topic.paragraphs = GetParam().paragraphs;
    EXPECT_EQ(textsOf(layOutTopic(topic, GetParam().width)), GetParam().lines);
}

// In "one two three " at width 10 the last blank among the first ten bytes is at index 7, so the
// line is cut there and "three" starts the next. A blank at the start of a line is no place to
// cut, or " abcdefghijkl" would give an empty line. LINK_SPACE, byte 0xFF, is not one either:
// "b\xFFcdefghi" at width 6 is cut hard after six bytes. Width 0 still takes one byte a line, so
// that the layout ends.
INSTANTIATE_TEST_SUITE_P(
    Layout, WrappingRule,
    testing::Values(
        Wrapping{"ShortLineStaysWhole", {{"one two ", true}}, 10, {"one two"}},
        Wrapping{"CutAfterTheLastBlankWithinTheWidth",
                 {{"one two three ", true}},
                 10,
                 {"one two", "three"}},
        Wrapping{"ExactWidthFits", {{"abcdefghij", true}}, 10, {"abcdefghij"}},
        Wrapping{"BlankJustPastTheWidthTakesTheWholeWidth",
                 {{"abcdefghij klm ", true}},
                 10,
                 {"abcdefghij", "klm"}},
        Wrapping{"WordLongerThanTheWidthIsCutHard",
                 {{"abcdefghijklmnop qr ", true}},
                 10,
                 {"abcdefghij", "klmnop qr"}},
        Wrapping{"BlankAtTheLineStartDoesNotCount",
                 {{" abcdefghijkl", true}},
                 10,
                 {" abcdefghi", "jkl"}},
        Wrapping{"TabIsABlank", {{"one\ttwo three", true}}, 8, {"one\ttwo", "three"}},
        Wrapping{"LinkSpaceIsNoBlank",
                 {{std::string("a b\xFF") + "cdefghi", true}},
                 6,
                 {"a", std::string("b\xFF") + "cdef", "ghi"}},
        Wrapping{"UnwrappedLinesAreNeverCut",
                 {{" a long unwrapped line\n short\n", false}},
                 10,
                 {" a long unwrapped line", " short"}},
        Wrapping{"LeadingNewlinesAreEmptyLines", {{"\n\nword ", true}}, 10, {"", "", "word"}},
        Wrapping{"NewlineEndsAWrappedLineToo",
                 {{"one\ntwo three four", true}},
                 9,
                 {"one", "two three", "four"}},
        Wrapping{"CutOnTheLastBlankTakesItsNewline",
                 {{"abcdefghij \nk", true}},
                 10,
                 {"abcdefghij", "k"}},
        Wrapping{"EachParagraphStartsALine",
                 {{"one ", true}, {" two\n", false}, {"three ", true}},
                 20,
                 {"one", " two", "three"}},
        Wrapping{"TrailingBlanksAreNotKept", {{" table   \n", false}}, 20, {" table"}},
        Wrapping{"EmptyTopic", {}, 10, {}},
        Wrapping{"WidthZeroStillEnds", {{"ab", true}}, 0, {"a", "b"}}),
    [](const testing::TestParamInfo<Wrapping>& test) { return test.param.name; });

TEST(Layout, LinesKnowTheirOffsetInTheJoinedText) {
    HelpTopic topic;
    topic.paragraphs = {{"\nSee one two three ", true}, {" next\n", false}};
    const std::vector<HelpLine> lines = layOutTopic(topic, 9);
    ASSERT_EQ(textsOf(lines), (std::vector<std::string>{"", "See one", "two three", " next"}));
    std::vector<std::size_t> offsets;
    for (const auto& line : lines) offsets.push_back(line.offset);
    // The leading newline is byte 0 and "See one" starts at 1. Its cut falls after the blank at 8,
    // so "two three" starts at 9. The first paragraph has 19 bytes, so the second starts at 19:
    // blanks dropped from the lines still count in the offsets.
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 9, 19}));
}

TEST(Layout, PlacesABytesOffsetOnItsLineAndColumn) {
    HelpTopic topic;
    topic.paragraphs = {{"\nSee one two three ", true}, {" next\n", false}};
    const std::vector<HelpLine> lines = layOutTopic(topic, 9);
    struct Case {
        std::size_t offset, line, column;
    };
    // The column is the offset less that of its line: 13 lies on the line that starts at 9, so it
    // is column 4.
    for (const Case c :
         {Case{0, 0, 0}, Case{1, 1, 0}, Case{5, 1, 4}, Case{13, 2, 4}, Case{20, 3, 1}}) {
        const TextPlace at = placeOf(lines, c.offset);
        EXPECT_EQ(at.line, c.line) << "offset " << c.offset;
        EXPECT_EQ(at.column, c.column) << "offset " << c.offset;
    }
}

TEST(Layout, WidestLineCountsWhatIsDrawn) {
    HelpTopic topic;
    topic.paragraphs = {{" short\n a longer line   \n", false}};
    // The widest line has 14 bytes once its trailing blanks are gone. That is more than the width
    // of 5, because unwrapped lines are not cut.
    EXPECT_EQ(widestLine(layOutTopic(topic, 5)), std::string(" a longer line").size());
}

}  // namespace
