/*
 * Checks parseControlLine from both sides: lines that must give a verb and an item, and lines that
 * must give no command but an error text. Each side is a parameterized test fed by the table below
 * it, so a new case is one more row.
 */
#include "control/control_command.h"

#include <gtest/gtest.h>

namespace {

struct Understood {
    const char* line;
    ControlVerb verb;
    // Counted from zero although the line counts from one: "run position 10" gives 9. Verbs
    // without a number give 0.
    int item;
};

class ControlCommands : public testing::TestWithParam<Understood> {};

TEST_P(ControlCommands, AreReadWithTheirItem) {
    const auto parsed = parseControlLine(GetParam().line);
    // Ends the test when nothing was parsed, as the next lines reach through command.
    ASSERT_TRUE(parsed.command) << GetParam().line << ": " << parsed.error;
    EXPECT_EQ(parsed.command->verb, GetParam().verb);
    EXPECT_EQ(parsed.command->item, GetParam().item);
}

INSTANTIATE_TEST_SUITE_P(Lines, ControlCommands,
                         testing::Values(Understood{"status", ControlVerb::Status, 0},
                                         Understood{"stop", ControlVerb::Stop, 0},
                                         Understood{"  zero\t", ControlVerb::Zero, 0},
                                         Understood{"run macro 1", ControlVerb::RunMacro, 0},
                                         Understood{"run  position\t10", ControlVerb::RunPosition,
                                                    9},
                                         Understood{"run macro 3", ControlVerb::RunMacro, 2}));

struct Refused {
    const char* line;
    // A fragment that the error must contain, so the wording around it may change without breaking
    // the row.
    const char* because;
};

class RefusedLines : public testing::TestWithParam<Refused> {};

TEST_P(RefusedLines, SayWhy) {
    const auto parsed = parseControlLine(GetParam().line);
    EXPECT_FALSE(parsed.command) << GetParam().line;
    EXPECT_NE(parsed.error.find(GetParam().because), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RefusedLines,
    testing::Values(Refused{"", "empty"}, Refused{"   ", "empty"},
                    Refused{"STOP", "unknown command"}, Refused{"stop now", "takes nothing"},
                    Refused{"run macro 0", "1 to 10"}, Refused{"run macro 11", "1 to 10"},
                    Refused{"run macro 03", "1 to 10"}, Refused{"run macro -1", "1 to 10"},
                    Refused{"run macro", "\"macro N\""}, Refused{"run table 1", "\"macro N\""},
                    Refused{"run macro 1 2", "\"macro N\""},
                    Refused{"\x1b[A\x07", "unknown command"}));

}  // namespace
