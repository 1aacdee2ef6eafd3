// Help text is code page 437: what each kind of byte looks like on the screen.
#include <gtest/gtest.h>

#include "help/help_glyph.h"
#include "help/help_topic.h"

namespace {

// Checks helpGlyph on sample bytes of three kinds: printable ones and those from 0x80 up, control
// bytes, which have pictures of their own, and the two bytes that show as a blank. Where char is
// signed, bytes from 0x80 up are negative, so the lookup must not use them as an index
// unconverted.
TEST(Glyph, ShowsCodePage437) {
    struct Case {
        char byte;
        char32_t glyph;
    };
    for (const Case c : {Case{'A', U'A'}, Case{'~', U'~'}, Case{'\x80', U'\u00C7'},
                         Case{'\x82', U'\u00E9'}, Case{'\xB2', U'\u2593'}, Case{'\xC4', U'\u2500'},
                         Case{'\xE1', U'\u00DF'}, Case{'\xFE', U'\u25A0'}})
        EXPECT_EQ(helpGlyph(c.byte), c.glyph) << "byte " << int(static_cast<unsigned char>(c.byte));
}

TEST(Glyph, ControlBytesShowTheirPictures) {
    struct Case {
        char byte;
        char32_t glyph;
    };
    // The tab is among them: as a glyph it is a circle, although the layout treats it as a blank.
    for (const Case c : {Case{'\x01', U'\u263A'}, Case{'\x03', U'\u2665'}, Case{'\t', U'\u25CB'},
                         Case{'\x10', U'\u25BA'}, Case{'\x18', U'\u2191'}, Case{'\x1A', U'\u2192'},
                         Case{'\x1B', U'\u2190'}, Case{'\x1F', U'\u25BC'}, Case{'\x7F', U'\u2302'}})
        EXPECT_EQ(helpGlyph(c.byte), c.glyph) << "byte " << int(static_cast<unsigned char>(c.byte));
}

TEST(Glyph, LinkSpaceAndZeroByteAreBlank) {
    for (const char byte : {LINK_SPACE, '\0'}) EXPECT_EQ(helpGlyph(byte), U' ');
}

}  // namespace
