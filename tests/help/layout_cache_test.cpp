// A topic is laid out once per width while its layout is held, and what is held is what a
// fresh layout gives.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "help/help_layout_cache.h"

namespace {

// Asks a HelpLayoutCache for topics at a series of widths, and compares every answer with a fresh
// layOutTopic of the same topic and width. At the end made() must equal the number of layouts that
// the series should have cost. The comparison catches a stale or mixed-up layout, the count
// catches needless work.
std::vector<std::string> textsOf(const std::vector<HelpLine>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.emplace_back(line.text);
    return texts;
}

struct Asks {
    const char* name;
    // The first number picks one of the two topics in the test body, so it must be 0 or 1.
    std::vector<std::pair<int, std::size_t>> asks;  // topic, width
    std::size_t made;
};

void PrintTo(const Asks& c, std::ostream* out) { *out << c.name; }

class LayoutsHeld : public testing::TestWithParam<Asks> {};

TEST_P(LayoutsHeld, OncePerTopicAndWidth) {
    HelpTopic topics[2];
    // This paragraph wraps, so its lines differ from width to width and a layout returned for the
    // wrong width shows up.
    topics[0].paragraphs = {{"one two three four five six seven eight nine ten ", true}};
    topics[1].paragraphs = {{" a table\n of lines\n", false}};
    HelpLayoutCache cache;
    for (const auto& [topic, width] : GetParam().asks) {
        const HelpLayout& layout = cache.of(topics[topic], width);
        const std::vector<HelpLine> fresh = layOutTopic(topics[topic], width);
        EXPECT_EQ(textsOf(layout.lines), textsOf(fresh)) << "topic " << topic << " at " << width;
        EXPECT_EQ(layout.widest, widestLine(fresh));
    }
    EXPECT_EQ(cache.made(), GetParam().made);
}

// Going between 46 and 12 makes two layouts for four asks, so both widths are held at once. In the
// last case 46 is followed by the ten widths 10 to 19 and then asked for again: it has been let go
// by then, so all twelve asks make a layout.
INSTANTIATE_TEST_SUITE_P(
    HelpLayoutCache, LayoutsHeld,
    testing::Values(Asks{"SameWidthAgain", {{0, 46}, {0, 46}, {0, 46}}, 1},
                    Asks{"BackToAWidthShownBefore", {{0, 46}, {0, 12}, {0, 46}, {0, 12}}, 2},
                    Asks{"EachTopicItsOwn", {{0, 20}, {1, 20}, {0, 20}, {1, 20}}, 2},
                    // A resize dragged across the screen does not keep every width it passed.
                    Asks{"WidthsLongPassedAreLetGo",
                         {{0, 46},
                          {0, 10},
                          {0, 11},
                          {0, 12},
                          {0, 13},
                          {0, 14},
                          {0, 15},
                          {0, 16},
                          {0, 17},
                          {0, 18},
                          {0, 19},
                          {0, 46}},
                         12}),
    [](const testing::TestParamInfo<Asks>& test) { return test.param.name; });

}  // namespace
