// Message lines fitted to the box: where a long line breaks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/message_lines.h"

namespace {

struct Wrap {
    const char* name;
    const char* lines;
    std::size_t width;
    const char* wrapped;
};

// GoogleTest prints a failing parameter through this overload, so the report shows the case's
// name.
void PrintTo(const Wrap& wrap, std::ostream* out) { *out << wrap.name; }

class MessageLines : public testing::TestWithParam<Wrap> {};

TEST_P(MessageLines, BreakWhereTheTextAllows) {
    EXPECT_EQ(wrapMessageLines(GetParam().lines, GetParam().width), GetParam().wrapped);
}

// A break at a blank drops the blank, but a break after a slash keeps the slash: at width 12
// "/dev/serial/" fills its line exactly, and the remaining 17 characters break again after
// "by-id/". The last case shows that the width counts bytes: eight letters and a two-byte
// character make 10, over the limit of 9, so the whole character moves down.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, MessageLines,
    testing::Values(Wrap{"ShortLinesStay", "Load error !\nnew1.dat: missing", 20,
                         "Load error !\nnew1.dat: missing"},
                    Wrap{"ExactWidthStays", "0123456789", 10, "0123456789"},
                    Wrap{"AtTheLastBlankThatFits", "one two three four", 10, "one two\nthree four"},
                    Wrap{"AfterASlashInAPath", "/dev/serial/by-id/usb-adapter", 12,
                         "/dev/serial/\nby-id/\nusb-adapter"},
                    Wrap{"HardWithoutABreak", "abcdefghijklmnopqrstuvwxyz", 10,
                         "abcdefghij\nklmnopqrst\nuvwxyz"},
                    Wrap{"EachLineOnItsOwn", "a b c d e f\nshort\ng h i j k l", 6,
                         "a b c\nd e f\nshort\ng h i\nj k l"},
                    Wrap{"EmptyLinesKept", "top\n\nbottom", 10, "top\n\nbottom"},
                    Wrap{"NotInsideAUtf8Character", "abcdefgh\u00fc\u00fc", 9,
                         "abcdefgh\n\u00fc\u00fc"}),
    [](const testing::TestParamInfo<Wrap>& test) { return test.param.name; });

TEST(MessageLines, TheDefaultWidthKeepsABoxInsideEightyColumns) {
    // With no blank or slash in it, this line can only be broken hard at the default width.
    const std::string line(200, 'x');
    const std::string wrapped = wrapMessageLines(line);
    std::size_t start = 0;
    for (std::size_t end; (end = wrapped.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, MESSAGE_LINE_WIDTH);
    // No newline follows the last line, so the loop ends before measuring it.
    EXPECT_LE(wrapped.size() - start, MESSAGE_LINE_WIDTH);
}

}  // namespace
