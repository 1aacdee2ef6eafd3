/*
 * Pins the exact bytes of the answer lines that ControlAnswer and controlError build, and of the
 * JSON strings that jsonString makes from awkward text.
 */
#include "control/control_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ControlAnswer, IsOneObjectOfItsFieldsInTheirOrder) {
    EXPECT_EQ(
        ControlAnswer(true).text("state", "idle").number("left", -3).flag("operator", true).line(),
        R"({"ok":true,"state":"idle","left":-3,"operator":true})");
    EXPECT_EQ(controlError("busy"), R"({"ok":false,"error":"busy"})");
}

// Whatever a project path holds, the answer stays one line of valid JSON.
TEST(ControlAnswer, TextsAreEscapedAndBadUtf8Replaced) {
    // Each bad byte gets its own U+FFFD, not each bad sequence: the three bytes of the surrogate
    // give three. Valid multi-byte characters stay as they are, while DEL is escaped like a
    // control character.
    const struct {
        std::string text;
        const char* json;
    } cases[] = {
        {"a\"b\\c", R"("a\"b\\c")"},
        {"line\nnext\ttab", R"("line\nnext\ttab")"},
        {std::string("\x1b[2J\x00\x7f", 6), R"("\u001b[2J\u0000\u007f")"},
        {"Stra\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x94\xa7",
         "\"Stra\xc3\x9f"
         "e \xe2\x82\xac \xf0\x9f\x94\xa7\""},
        {"latin1 \xe9t\xe9", R"("latin1 \ufffdt\ufffd")"},
        {"cut \xe2\x82", R"("cut \ufffd\ufffd")"},
        {"overlong \xc0\xaf", R"("overlong \ufffd\ufffd")"},
        {"surrogate \xed\xa0\x80", R"("surrogate \ufffd\ufffd\ufffd")"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.text), c.json) << c.text;
}

}  // namespace
