// Help text is code page 437: what each kind of byte looks like on the screen.
#include <gtest/gtest.h>

#include "app/help/help_glyph.h"
#include "app/help/help_topic.h"

namespace {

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

TEST(Glyph, LinkSpaceAndControlBytesAreBlank) {
    for (const char byte : {LINK_SPACE, '\0', '\t', '\x1B', '\x7F'})
        EXPECT_EQ(helpGlyph(byte), U' ');
}

}  // namespace
