// Operator mode: the operator's work stays, what changes the setup, the table or the files
// is refused with one message.
#include <filesystem>
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Starts the console as an operator and checks both sides of the mode: the listed menu items give
// the refusal, while moving to a position and opening the load dialog still work. The tests go
// through startAsOperator(), which leaves the menu closed, and then choose items or press keys.
// Those that look for written files or read the journal let the console exit first, so what it
// writes on leaving is there too.
const std::string REFUSAL = "Not available in operator mode.";

struct Refused {
    const char* name;
    const char* menu;
    const char* item;
};

class OperatorMode : public ControllerConsoleTest {
protected:
    // The switch sits in the default argument, so a test with a list of its own replaces it: the
    // journal test names --operator again, and the environment tests pass an empty list so that
    // only the variable decides.
    void startAsOperator(Environment environment = {},
                         std::vector<std::string> arguments = {"--operator"}) {
        startConsole(std::move(environment), std::move(arguments));
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        // The first screen comes with the File menu open. It is closed here, so that each test
        // starts from the same state.
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }

    // Only the console's own start may leave something behind: nothing at all.
    testing::AssertionResult noFileWritten() const {
        // The first entry found is already a failure, and a subfolder counts as one.
        for (const auto& entry : std::filesystem::directory_iterator(workDir.path()))
            return testing::AssertionFailure() << "written: " << entry.path();
        return testing::AssertionSuccess();
    }
};

class OperatorRefuses : public OperatorMode, public testing::WithParamInterface<Refused> {};

TEST_P(OperatorRefuses, WithOneMessageAndNothingSentOrWritten) {
    startAsOperator();
    chooseMenuItem(GetParam().menu, GetParam().item);
    ASSERT_TRUE(console->waitForText(REFUSAL));
    EXPECT_TRUE(screen().contains("Error")) << screen().dump();
    // The message is dismissed before F10, so that the key reaches the console itself and not the
    // box.
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone(REFUSAL));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
    EXPECT_TRUE(received().empty());
    EXPECT_TRUE(noFileWritten());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperatorRefuses,
    testing::Values(Refused{"MacroEditor", "Config", "Macro programs settings"},
                    Refused{"PositionsEditor", "Config", "Programmable positions settings"},
                    Refused{"MotorSetup", "Config", "Motor control setup"},
                    Refused{"PortChoice", "Config", "Select serial port"},
                    Refused{"Save", "File", "Save settings data to file"}),
    [](const testing::TestParamInfo<Refused>& refused) { return refused.param.name; });

TEST_F(OperatorMode, TheEnvironmentAsksForItToo) {
    startAsOperator({{"TORVAN_OPERATOR", "1"}}, {});
    chooseMenuItem("Config", "Motor control setup");
    EXPECT_TRUE(console->waitForText(REFUSAL));
}

TEST_F(OperatorMode, ZeroInTheEnvironmentLeavesTheSetterMode) {
    startAsOperator({{"TORVAN_OPERATOR", "0"}}, {});
    chooseMenuItem("Config", "Motor control setup");
    EXPECT_TRUE(console->waitForText("Step speed:"));
}

TEST_F(OperatorMode, TheJournalRecordsIt) {
    const std::string journal = workDir.pathOf("line.journal");
    startAsOperator({}, {"--operator", "--journal", journal});
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    const auto lines = workDir.read("line.journal");
    ASSERT_TRUE(lines);
    // Only the first line is examined, so the mode has to be in the start event and not somewhere
    // later in the journal.
    const std::string start = lines->substr(0, lines->find('\n'));
    EXPECT_NE(start.find("\"event\":\"start\""), std::string::npos) << start;
    EXPECT_NE(start.find("\"operator\":true"), std::string::npos) << start;
}

TEST_F(OperatorMode, KeepsTheOperatorsWork) {
    startAsOperator();
    EXPECT_TRUE(console->waitUntil("the mode on the title row", [](const Screen& s) {
        return s.rowContains(22, "Operator: new1.dat, Same time, not downloaded");
    }));
    console->press(Key::F2);  // Go position 0
    EXPECT_TRUE(receivedExactly({0x05}));
    chooseMenuItem("File", "Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Load edited file"));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
    EXPECT_TRUE(noFileWritten()) << "a cancelled load leaves torvan.cfg alone";
}

}  // namespace
}  // namespace e2e
