/*
 * Checks how a terminal's answer is cut from the received bytes by the attributes report that
 * follows it, and which secondary attributes are accepted and in what form.
 */
#include "app/input/terminal_answer.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    std::string received;
    // An empty string means the attributes came with nothing before them; nullopt means they have
    // not wholly come yet.
    std::optional<std::string> answer;
};

class AnswerBeforeAttributes : public testing::TestWithParam<Case> {};

TEST_P(AnswerBeforeAttributes, IsWhatCameBeforeTheAttributes) {
    EXPECT_EQ(answerBeforeAttributes(GetParam().received), GetParam().answer);
}

// "\x1b[?c-term" has no number before its c, and "\x1b[?25h" ends in h, so neither is taken for
// the attributes and both stay in the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerBeforeAttributes,
    testing::Values(Case{"NoAnswerToTheQuery", "\x1b[?1;2c", ""},
                    Case{"Answerback", "PuTTY\x1b[?6c", "PuTTY"},
                    Case{"Colour", "\x1b]4;0;rgb:0000/0000/0000\x07\x1b[?62;22c",
                         "\x1b]4;0;rgb:0000/0000/0000\x07"},
                    Case{"AttributesNotWholeYet", "\x1b[?1;2", std::nullopt},
                    Case{"OnlyTheStartOfTheAttributes", "PuTTY\x1b[", std::nullopt},
                    Case{"NothingYet", "", std::nullopt},
                    Case{"AnAnswerbackWithALetterC", "\x1b[?c-term\x1b[?1;2c", "\x1b[?c-term"},
                    Case{"AnotherSequenceEndingInC", "\x1b[?25h\x1b[?1;2c", "\x1b[?25h"}),
    [](const testing::TestParamInfo<Case>& test) { return test.param.name; });

struct Identity {
    const char* name;
    std::string answer;
    // The answer with its numbers rewritten, so 095 becomes 95, or empty if it is not accepted.
    std::string taken;
};

class SecondaryAttributes : public testing::TestWithParam<Identity> {};

TEST_P(SecondaryAttributes, AreTakenAsTheLibraryReadsThem) {
    EXPECT_EQ(secondaryAttributes(GetParam().answer), GetParam().taken);
}

// Accepted answers open with "\x1b[>" and hold three numbers; two numbers, a `?` or a leading `x`
// give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecondaryAttributes,
    testing::Values(Identity{"Xterm", "\x1b[>41;380;0c", "\x1b[>41;380;0c"},
                    Identity{"NumbersWithLeadingZeros", "\x1b[>0;095;0c", "\x1b[>0;95;0c"},
                    Identity{"NoAnswer", "", ""}, Identity{"TwoNumbersOnly", "\x1b[>1;2c", ""},
                    Identity{"ACopyOfThePrimaryAttributes", "\x1b[?1;2c", ""},
                    Identity{"SomethingElseFirst", "x\x1b[>41;380;0c", ""}),
    [](const testing::TestParamInfo<Identity>& test) { return test.param.name; });

}  // namespace
