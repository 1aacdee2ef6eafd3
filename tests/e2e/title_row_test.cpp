// The middle of the title row: the project and its motion mode, the notice of a save or a
// load, and how long a started stored item has left or has run.
#include <chrono>
#include <optional>
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Reads the middle of the title row while projects are loaded and saved and stored items run.
// loadProject writes a project with known waiting times and a configuration that names it, starts
// the console and loads it; startMacro then starts an item whose time is known. The row helpers
// poll until a text comes or goes, and expectTicking reads the number twice to see which way it
// moves. The last tests delay the controller's reply, so that the waiting notice takes the row.
constexpr int TITLE_ROW = 22;  // from 0: three rows above the bottom of 25
constexpr char WAITING[] = "Waiting for the controller";

// A Same-time project whose macro 1 waits 5 s and macro 3 waits 30 s.
std::string projectText() {
    std::string text = "QuendarisTorvan_1\r\n";
    // Entry 0 gives macro 1 its 5 s and entry 100 gives macro 3 its 30 s. All other entries are
    // zero, so macro 2 takes no time, which the waiting notice test relies on.
    for (int entry = 0; entry < 510; ++entry)
        text += entry == 0     ? "     0      0  5 0\r\n"
                : entry == 100 ? "     0      0 30 0\r\n"
                               : "     0      0  0 0\r\n";
    for (int macro = 0; macro < 10; ++macro) text += "1\r\n";
    return text;
}

class TitleRow : public ControllerConsoleTest {
protected:
    // Looks once at the screen as it stands, so it belongs after a wait; rowShows and rowLoses do
    // the waiting themselves.
    bool rowHas(const std::string& text) const { return screen().rowContains(TITLE_ROW, text); }

    testing::AssertionResult rowShows(const std::string& text) {
        return console->waitUntil("row 22 showing \"" + text + "\"", [text](const Screen& s) {
            return s.rowContains(TITLE_ROW, text);
        });
    }

    testing::AssertionResult rowLoses(const std::string& text) {
        return console->waitUntil("row 22 without \"" + text + "\"", [text](const Screen& s) {
            return !s.rowContains(TITLE_ROW, text);
        });
    }

    // N in the row's "<before>N<after>", as "Macro 3: about " N " s left".
    std::optional<int> seconds(const std::string& before, const std::string& after) const {
        // With "Macro 3: about 28 s left" and the before text "Macro 3: about ", digits points at
        // the 2, end at the blank after the 8, and the result is 28.
        const std::string row = screen().row(TITLE_ROW);
        const std::size_t at = row.find(before);
        if (at == std::string::npos) return std::nullopt;
        const std::size_t digits = at + before.size();
        const std::size_t end = row.find_first_not_of("0123456789", digits);
        // Without a digit there is nothing for stoi to convert and it would throw, and another
        // ending means that the number belongs to some other text. Both count as no reading.
        if (end == digits || row.compare(end, after.size(), after) != 0) return std::nullopt;
        return std::stoi(row.substr(digits, end - digits));
    }

    // Reads the seconds, then waits for them to move the way `later` says.
    void expectTicking(const std::string& before, const std::string& after,
                       bool (*later)(int now, int first)) {
        const auto read = [&] { return seconds(before, after); };
        // The start value can only be taken once the number is on the row.
        ASSERT_TRUE(console->waitUntil(before + "N" + after,
                                       [&](const Screen&) { return read().has_value(); }));
        const int first = *read();
        EXPECT_TRUE(console->waitUntil("a second later",
                                       [&](const Screen&) {
                                           const std::optional<int> now = read();
                                           // A moment without a number is not a failure; the wait
                                           // goes on until a reading satisfies later. The callers
                                           // pass lambdas without captures, which convert to the
                                           // plain function pointer.
                                           return now && later(*now, first);
                                       }))
            << "first " << first;
    }

    // The project above loaded as the last edited file; its notice dismissed with a key.
    void loadProject(const std::string& name = "new1.dat") {
        workDir.write(name, projectText());
        // The configuration names the project as the first file, the one that the menu command
        // loads. Both files are written before the console starts.
        workDir.write("torvan.cfg", "Serialport:COM1\r\n" + name + "\r\nnew2.dat\r\n");
        startAtTopLevel();
        chooseMenuItem("File", "Load data from last edited file");
        ASSERT_TRUE(rowShows("Loaded "));
        console->press(Key::Right);
        // Only the mode is checked, because a long name is cut and its start may not be on the
        // row.
        ASSERT_TRUE(rowShows(", Same time"));
        ASSERT_FALSE(rowHas("Loaded"));
    }

    // Counts Down presses from the first item, so 2 starts macro 3. It returns after Enter without
    // waiting for the exchange, which is left to the caller.
    void startMacro(int downs) {
        console->press(Key::F5);
        ASSERT_TRUE(console->waitForText("Macro:"));
        for (int i = 0; i < downs; ++i) console->press(Key::Down);
        console->press(Key::Enter);
    }
};

TEST_F(TitleRow, ShowsTheProjectAndModeAndASaveNoticeThatGoesAtTheNextKey) {
    startAtTopLevel();
    EXPECT_TRUE(rowShows("new1.dat, Same time"));
    EXPECT_TRUE(rowHas("Stepper Console") && rowHas("COM1")) << screen().dump();

    chooseMenuItem("File", "Save settings data to file");
    ASSERT_TRUE(console->waitForText("Name:  new1.dat"));
    console->press(Key::Enter);
    ASSERT_TRUE(rowShows("Saved "));
    EXPECT_TRUE(rowHas(" Saved new1.dat ")) << "the name alone, as a load says it\n"
                                            << screen().dump();
    console->press(Key::Right);
    EXPECT_TRUE(rowLoses("Saved "));
    EXPECT_TRUE(rowShows(", Same time"));

    chooseMenuItem("File", "Load settings data from file");
    ASSERT_TRUE(console->waitForText("Load edited file"));
    console->type("new1.dat");
    console->press(Key::Enter);
    EXPECT_TRUE(rowShows(" Loaded new1.dat ")) << screen().dump();
    console->press(Key::Right);
    ASSERT_TRUE(rowShows(", Same time"));

    chooseMenuItem("Config", "Motor control setup");
    ASSERT_TRUE(console->waitForText("Step speed:"));
    console->press('r', Mod::Alt);  // Motor control mode: Different time
    console->press(Key::Down);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Download OK."));
    console->press(Key::Enter);
    EXPECT_TRUE(rowShows(", Different time"));
}

// At 80 x 25 the Setup dialog's last rows cross row 22: the middle gives way to it, the
// title and the port stay in front, and the middle comes back when the dialog goes.
TEST_F(TitleRow, AWindowAcrossTheRowHidesItsMiddleUntilItGoes) {
    startAtTopLevel();
    ASSERT_TRUE(rowShows("new1.dat, Same time"));
    chooseMenuItem("Config", "Motor control setup");
    ASSERT_TRUE(console->waitForText("Step speed:"));
    EXPECT_TRUE(rowLoses("Same time"));
    EXPECT_FALSE(rowHas("new1.dat")) << screen().dump();
    EXPECT_TRUE(rowHas("Stepper Console") && rowHas("COM1")) << screen().dump();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Step speed:"));
    EXPECT_TRUE(rowShows("new1.dat, Same time"));
}

TEST_F(TitleRow, AStartedMacroCountsDownFromItsEstimateUntilStop) {
    loadProject();
    startMacro(2);
    ASSERT_TRUE(controller->waitForBytes(6, 10000));
    const auto left = [this] { return seconds("Macro 3: about ", " s left"); };
    // An empty optional compares less than any number, so the wait goes on until a count is shown.
    // The 30 s estimate leaves nearly ten seconds for a slow machine before the count falls to 20.
    ASSERT_TRUE(console->waitUntil("the estimate", [&](const Screen&) { return left() > 20; }));
    // If the count has vanished, 99 stands in and fails the check.
    EXPECT_LE(left().value_or(99), 30);
    expectTicking("Macro 3: about ", " s left", [](int now, int first) { return now < first; });
    console->press(Key::F6);
    EXPECT_TRUE(rowLoses("Macro 3"));
    EXPECT_TRUE(rowShows("new1.dat, Same time"));
    EXPECT_TRUE(receivedExactly({0x06, 2, 2, 2, 2, 2, 0x0B}));
}

TEST_F(TitleRow, TheMonitorGoesAtAnotherCommandAndAtZero) {
    loadProject();
    startMacro(2);
    ASSERT_TRUE(rowShows("Macro 3: about"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Macro:"));
    EXPECT_TRUE(rowHas("Macro 3: about")) << "it outlives the dialog\n" << screen().dump();
    console->press(Key::F2);  // Pos.0
    EXPECT_TRUE(rowLoses("Macro 3"));
    // Closing the dialog sent nothing: the bytes are one whole start and then the 0x05 of F2.
    EXPECT_TRUE(receivedExactly({0x06, 2, 2, 2, 2, 2, 0x05}));

    startMacro(0);
    ASSERT_TRUE(rowShows("Macro 1: about"));
    // Macro 1 lasts 5 s, short enough to watch to the end. Both halves must hold on one screen:
    // the monitor gone and the project back in its place.
    EXPECT_TRUE(console->waitUntil("the estimate run out", [](const Screen& s) {
        return !s.rowContains(TITLE_ROW, "Macro 1") && s.rowContains(TITLE_ROW, "Same time");
    }));
}

TEST_F(TitleRow, ARepeatingMacroSaysSoAndAPositionCountsItsTime) {
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and the file would be empty.
    workDir.write("torvan.stp", std::string("\0\0\1\0\0\1\1\1\0\0", 10));  // Repeat
    startAtTopLevel();
    startMacro(0);
    // A repeating macro has no end to count down to, so the row shows a word instead of seconds.
    EXPECT_TRUE(rowShows("Macro 1: repeats"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Macro:"));

    console->press(Key::F4);
    ASSERT_TRUE(console->waitForText("Position:"));
    console->press(Key::Down);
    console->press(Key::Enter);
    // A position shows the time since its start, so here the later reading must be the larger one.
    expectTicking("Position 2: ", " s since start", [](int now, int first) { return now > first; });
    // The row follows one item at a time, and the position has taken the macro's place.
    EXPECT_FALSE(rowHas("Macro 1")) << screen().dump();
    console->press(Key::F6);
    EXPECT_TRUE(rowLoses("Position 2"));
}

// Each second shows when it begins: the first as long as the next, not a second more.
TEST_F(TitleRow, TheFirstSecondOfAPositionLastsAsLongAsTheNext) {
    startAtTopLevel();
    console->press(Key::F4);
    ASSERT_TRUE(console->waitForText("Position:"));
    console->press(Key::Enter);
    using Clock = std::chrono::steady_clock;
    const auto shown = [this](const std::string& text) {
        EXPECT_TRUE(rowShows(text));
        return Clock::now();
    };
    const auto zero = shown("Position 1: 0 s since start");
    const auto one = shown("Position 1: 1 s since start");
    const auto two = shown("Position 1: 2 s since start");
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    // The slack is for a busy machine; a late first second is a whole second.
    EXPECT_LT(ms(one - zero), ms(two - one) + 600) << "0 s, then 1 s, then 2 s";
}

// A path longer than the room keeps its end; the waiting notice has the row to itself and
// gives it back.
TEST_F(TitleRow, TheWaitingNoticeTakesTheRowAndGivesItBack) {
    const std::string name = "a-project-with-a-name-long-enough-to-be-cut-at-its-start.dat";
    loadProject(name);
    ASSERT_TRUE(rowShows("...")) << "cut to the room";
    EXPECT_TRUE(rowHas("its-start.dat, Same time")) << screen().dump();

    sim::Misbehaviour slow;
    // Long enough for the waiting notice to appear, yet short enough for the start to succeed.
    slow.delayMs = 1500;
    controller->setMisbehaviour(slow);
    startMacro(1);  // macro 2 takes no time: nothing to count
    ASSERT_TRUE(console->waitForText(WAITING, std::chrono::seconds(3)));
    EXPECT_FALSE(rowHas("Same time")) << screen().dump();
    ASSERT_TRUE(console->waitForTextGone(WAITING));
    EXPECT_TRUE(rowShows("its-start.dat, Same time"));
}

// The Stop asked for while the start waits follows its index: the macro does not run.
TEST_F(TitleRow, AStopWhileTheStartWaitsLeavesNoMonitor) {
    loadProject();
    sim::Misbehaviour slow;
    slow.delayMs = 1500;
    controller->setMisbehaviour(slow);
    startMacro(2);
    ASSERT_TRUE(console->waitForText(WAITING, std::chrono::seconds(3)));
    console->press(Key::F6);
    ASSERT_TRUE(console->waitForTextGone(WAITING));
    // The Stop was pressed before the reply but goes out after all five index bytes, since the
    // controller would take a byte sent earlier for the index.
    EXPECT_TRUE(receivedExactly({0x06, 2, 2, 2, 2, 2, 0x0B}));
    // Only once the dialog is back is the start finished, so a monitor missing now is one that was
    // not set, not one still to come.
    ASSERT_TRUE(console->waitForText("Macro:")) << "the exchange is over";
    EXPECT_TRUE(rowHas("new1.dat, Same time")) << screen().dump();
    EXPECT_FALSE(rowHas("Macro 3")) << screen().dump();
}

}  // namespace
}  // namespace e2e
