// Quit (F10): at once without edits, through "Check Save" with them.
#include <chrono>
#include <ostream>
#include <string>

#include "harness/file_wait.h"
#include "tests/e2e/controller_console.h"
#include "tests/e2e/unsaved_edit.h"

namespace e2e {
namespace {

class Quit : public ControllerConsoleTest {
protected:
    // Stored position 1 set to X 100 with the positions editor, back at the top level.
    void editAPosition() {
        editFirstPositionAndStayInTheList(*console);
        // The edit is made by a free function whose failed ASSERT would not stop this one, so the
        // outcome is checked here before Esc is pressed.
        ASSERT_FALSE(HasFatalFailure());
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Pos.X"));
    }

    // Presses F10 itself, so it is called with no question open. The title is checked once the
    // question is there; a wait that failed returns its own message.
    testing::AssertionResult asksToSave() {
        console->press(Key::F10);
        auto asked = console->waitForText("Edited file not saved!");
        if (asked && !screen().contains("Check Save"))
            return testing::AssertionFailure() << screen().dump();
        return asked;
    }
};

TEST_F(Quit, WithoutEditsLeavesAtOnce) {
    startAtTopLevel();
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
    EXPECT_FALSE(workDir.exists("new1.dat"));
}

TEST_F(Quit, NoLeavesWithoutSaving) {
    startAtTopLevel();
    editAPosition();
    ASSERT_TRUE(asksToSave());
    console->press('n', Mod::Alt);
    EXPECT_TRUE(console->exitsWith(0));
    EXPECT_FALSE(workDir.exists("new1.dat"));
    // torvan.cfg is written with the starting names although no project was saved.
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\nnew1.dat\r\nnew2.dat"));
}

// Esc on the question, or Esc in the save dialog that Yes opens: the quit is called off and
// the edits are still there to be saved.
struct CalledOff {
    const char* name;
    bool throughYes;
};

void PrintTo(const CalledOff& calledOff, std::ostream* out) { *out << calledOff.name; }

class QuitCalledOff : public Quit, public testing::WithParamInterface<CalledOff> {};

TEST_P(QuitCalledOff, KeepsTheProgramAndTheEdits) {
    startAtTopLevel();
    editAPosition();
    ASSERT_TRUE(asksToSave());
    if (GetParam().throughYes) {
        console->press(Key::Enter);  // Yes
        ASSERT_TRUE(console->waitForText("Save edited file"));
    }
    console->press(Key::Escape);
    // On the direct path this dialog was not opened and its text is already absent; after Yes, one
    // Esc has to close the dialog without bringing the question back.
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    ASSERT_TRUE(console->waitForTextGone("Check Save"));
    // That nothing happens can be shown only by waiting a while: half a second without an exit
    // counts as staying.
    EXPECT_FALSE(console->waitForExit(std::chrono::milliseconds(500))) << "the console quit";
    EXPECT_FALSE(workDir.exists("new1.dat"));

    ASSERT_TRUE(asksToSave()) << "the table is still edited";
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Save edited file"));
    console->press(Key::Enter);
    EXPECT_TRUE(console->exitsWith(0));
    const auto saved = workDir.read("new1.dat");
    ASSERT_TRUE(saved);
    // X 100 fills its six cells from the right. The CRLF on both sides makes it a whole line, so
    // part of a longer number would not match.
    EXPECT_NE(saved->find("\r\n   100      0  0 0\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Quit, QuitCalledOff,
                         testing::Values(CalledOff{"EscOnCheckSave", false},
                                         CalledOff{"EscInTheSaveDialog", true}),
                         [](const testing::TestParamInfo<CalledOff>& test) {
                             return test.param.name;
                         });

TEST_F(Quit, ASaveThatFailsCallsTheQuitOff) {
    startAtTopLevel();
    editAPosition();
    ASSERT_TRUE(asksToSave());
    console->press(Key::Enter);  // Yes
    ASSERT_TRUE(console->waitForText("Save edited file"));
    // Names in torvan.cfg can be separated by blanks, so a name with one in it would come back as
    // two.
    console->type("a b.dat");  // a name torvan.cfg could not keep
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Save error !"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Save error !"));
    EXPECT_FALSE(console->waitForExit(std::chrono::milliseconds(500))) << "the console quit";
    // The failed save has to leave the table marked as edited, or the next F10 would quit and lose
    // the edit.
    EXPECT_TRUE(asksToSave()) << "the table is still edited";
}

TEST_F(Quit, YesSavesTheTableUnderTheProposedNameAndLeaves) {
    startAtTopLevel();
    editAPosition();
    ASSERT_TRUE(asksToSave());
    console->press(Key::Enter);  // the focus starts on Yes
    ASSERT_TRUE(console->waitForText("Save edited file"));
    console->press(Key::Enter);  // the proposed name, new1.dat
    EXPECT_TRUE(console->exitsWith(0));
    const auto saved = workDir.read("new1.dat");
    ASSERT_TRUE(saved);
    // rfind from position 0 can match at the very start and nowhere else, which makes it a test
    // for a prefix.
    EXPECT_EQ(saved->rfind("QuendarisTorvan_1\r\n", 0), 0u);
    // Position 1 is entry 500, line 502 of the file.
    EXPECT_NE(saved->find("\r\n   100      0  0 0\r\n"), std::string::npos);
}

TEST_F(Quit, AfterASaveQuitAsksNoMore) {
    startAtTopLevel();
    editAPosition();
    chooseMenuItem("File", "Save settings data to file");
    ASSERT_TRUE(console->waitForText("Save edited file"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
    EXPECT_TRUE(workDir.exists("new1.dat"));
}

TEST_F(Quit, DropsDtrBeforeLeaving) {
    // The extra arguments are why the console is started here and not through startAtTopLevel; F10
    // is pressed on the first screen as it comes up.
    startConsole({}, {"--trace", workDir.pathOf("line.trace")});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    // The trace is read after the exit, when the console can add nothing more to it.
    const auto trace = workDir.read("line.trace");
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find("DTR off"), std::string::npos) << *trace;
}

}  // namespace
}  // namespace e2e
