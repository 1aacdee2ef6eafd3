// The console as installed: F1 finds the installed help file wherever it is started, and
// the operator's own in the working directory comes first.
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

class InstalledConsole : public ConsoleTest {
protected:
    testing::AssertionResult helpShows(const std::string& text) {
        console->press(Key::F1);
        return console->waitForText(text);
    }
};

TEST_F(InstalledConsole, F1ShowsTheInstalledHelpInAnEmptyDirectory) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_TRUE(helpShows("Stepper Console help"));
    EXPECT_FALSE(console->screen().contains("Can't open torvan.hlp !")) << console->report();
    EXPECT_FALSE(workDir.exists("torvan.hlp")) << "nothing is copied";
}

TEST_F(InstalledConsole, TheOperatorsOwnHelpFileComesFirst) {
    workDir.write("torvan.hlp", ".topic Contents=0\n Our own line help\n");
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_TRUE(helpShows("Our own line help"));
    EXPECT_FALSE(console->screen().contains("Stepper Console help")) << console->report();
}

}  // namespace
}  // namespace e2e
