// The screen library's functions that the console replaces, seen from outside: a start on
// the library the console was written for names none of them lost, and the replaced
// terminal queries ask for the device attributes after their own question, so that the
// start goes on as soon as the terminal has answered rather than after a fixed wait.
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

constexpr const char* LOST = "the screen library calls its own";

class LibraryReplacements : public ConsoleTest {};

TEST_F(LibraryReplacements, AStartOnTheSupportedLibraryNamesNoneLost) {
    startConsole({}, {"--trace", workDir.pathOf("start.trace")});
    ASSERT_TRUE(console->waitForText("Load data from last edited file"));
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    const auto trace = workDir.read("start.trace");
    ASSERT_TRUE(trace);
    EXPECT_EQ(trace->find(LOST), std::string::npos) << *trace;
    EXPECT_EQ(console->output().find(LOST), std::string::npos) << console->report();
}

struct Query {
    const char* name;
    const char* term;
    const char* question;  // what the library asks at start under this TERM
};

void PrintTo(const Query& query, std::ostream* out) { *out << query.name; }

class TerminalQuery : public ConsoleTest, public testing::WithParamInterface<Query> {};

TEST_P(TerminalQuery, IsFollowedByTheAttributesRequestAndTheStartGoesOnAtTheAnswer) {
    startConsole({{"TERM", GetParam().term}});
    const std::string question = GetParam().question;
    const std::string asked = question + "\x1b[c";
    // The questions before it are answered, as a terminal would: a terminal that lets one
    // go unanswered is asked nothing more. This one is not answered until it has come
    // with what follows it.
    std::size_t at = std::string::npos;
    while ((at = console->output().find(question)) == std::string::npos ||
           console->output().size() < at + asked.size()) {
        if (at == std::string::npos) console->sendBytes("");
        ASSERT_TRUE(console->waitForFirstOutput()) << "the console wrote no more after:\n"
                                                   << console->output();
    }
    EXPECT_EQ(console->output().substr(at, asked.size()), asked);
    ASSERT_TRUE(console->waitForText("Load data from last edited file"));
}

INSTANTIATE_TEST_SUITE_P(Start, TerminalQuery,
                         testing::Values(Query{"Answerback", "xterm-256color", "\x05"},
                                         Query{"Palette", "xterm", "\x1b]4;0;?\x07"}),
                         [](const testing::TestParamInfo<Query>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
