// The Move console (F3): keys, buttons and a joystick jog the axes; the counters follow.
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/controller_console.h"
#include "tests/e2e/joystick_feed.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

// Plays the operator at a terminal session against a simulated controller and checks both ends:
// the bytes the controller received and what the console then shows. A test sets any misbehaviour,
// opens the console, gives keys, clicks or stick movements, and waits for bytes or screen text
// before the next step that depends on them. The record of bytes runs on through a test, so later
// expectations repeat the earlier bytes. Parameterized suites run one body over a table of cases,
// and the Joystick fixture opens the console in its own SetUp, so its tests begin with it on
// screen.
class MoveConsole : public ControllerConsoleTest {
protected:
    void open(Environment environment = {}) {
        startAtTopLevel(std::move(environment));
        reopen();
    }
    // Also used by tests that closed the console themselves. They wait for its text to go first,
    // since otherwise the wait here would be met by the console still closing. It returns void
    // because gtest's ASSERT macros need that.
    void reopen() {
        console->press(Key::F3);
        ASSERT_TRUE(console->waitForText("Step multiplier:"));
    }

    // A counter as the console shows it: six columns, from column 16 of the console.
    std::string counter(const char* label) {
        const auto at = screen().find(label);
        // The placeholder is longer than six characters, so it can never equal a padded count: a
        // missing label keeps shows() waiting and then fails it.
        if (!at) return "<no " + std::string(label) + ">";
        return screen().textAt(at->row, at->col + 10, 6);
    }
    testing::AssertionResult shows(const char* label, const std::string& text) {
        // The comparison covers all six columns, so the expected text must be right-aligned with
        // its blanks: 3 is "     3" and -40 is "   -40".
        return console->waitUntil(std::string(label) + " " + text,
                                  [&](const Screen&) { return counter(label) == text; });
    }
    testing::AssertionResult multiplierShown(const std::string& text) {
        return console->waitUntil("multiplier " + text, [&](const Screen& s) {
            const auto at = s.find("Step multiplier:");
            // The expected text is padded to the four columns compared: "1x" becomes "1x  " and
            // "100x" stays whole. A digit or an x left over from a longer value therefore fails
            // the match.
            return at && s.textAt(at->row, at->col + 18, 4) == (text + "   ").substr(0, 4);
        });
    }
    // Waits until the new multiplier is displayed, so that a move pressed next is not mixed up
    // with the one before.
    void multiplier(const char* button, const std::string& shown) {
        ASSERT_TRUE(console->clickText(button));
        ASSERT_TRUE(multiplierShown(shown));
    }

    // The button that shows the focus: the one face unlike the others' (another text or
    // background colour, or framed by the markers a monochrome terminal gets). Empty when
    // none or several are.
    std::string focusedButton() {
        const auto multipliers = screen().find("Step multiplier:");
        if (!multipliers) return "<no console>";
        // The multiplier buttons are looked for only on the row below the label, because the
        // label's own row shows the current multiplier in the same words.
        const int row = multipliers->row + 1;
        std::vector<std::pair<std::string, std::optional<Pos>>> buttons;
        for (const char* name : {"Up", "Left", "Right", "Down", "Null", "Cancel"})
            buttons.emplace_back(name, screen().find(std::string(" ") + name));
        for (const char* name : {"1x", "10x", "100x"})
            buttons.emplace_back(name, screen().findOnRow(row, std::string(" ") + name));
        // Buttons are grouped by a text describing how they look, so no colour of any palette
        // needs to be known here.
        std::map<std::string, std::vector<std::string>> byFace;
        for (const auto& [name, at] : buttons) {
            if (!at) return "<no " + name + ">";
            const bool marked =
                screen().textAt(at->row, at->col - 4, 4).find("►") != std::string::npos;
            // The name's last cell, never its hot key, which has a colour of its own.
            const Cell cell = screen().cell({at->row, at->col + int(name.size())});
            byFace[cell.foreground.describe() + " on " + cell.background.describe() +
                   (cell.reverse ? " reverse" : "") + (marked ? " marked" : "")]
                .push_back(name);
        }
        // Nine buttons with one focused make two groups, of one and eight. A single group, or
        // three while a redraw is half done, yields the empty string, and focusOn() goes on
        // waiting.
        for (const auto& [face, names] : byFace)
            if (names.size() == 1 && byFace.size() == 2) return names.front();
        return "";
    }
    testing::AssertionResult focusOn(const std::string& button) {
        return console->waitUntil("the focus on " + button,
                                  [&](const Screen&) { return focusedButton() == button; });
    }

    // Counts frames and not bytes, so a five-byte move counts once. HeldKey relies on this at
    // 100x, where a move takes that longer form.
    size_t movesReceived() {
        size_t moves = 0;
        for (const auto& frame : controller->frames())
            if (frame.kind == "move_relative") ++moves;
        return moves;
    }
};

TEST_F(MoveConsole, OpeningSendsNothingAndThreeHomesAtOneXSendThreeSteps) {
    open();
    // That nothing is sent cannot be waited for, so the console gets some time in which it could
    // have sent something.
    console->settle(milliseconds(300));
    EXPECT_EQ(received(), Bytes{});
    console->press(Key::Home);
    console->press(Key::Home);
    console->press(Key::Home);
    EXPECT_TRUE(receivedExactly({0x01, 0x01, 0x01}));
    EXPECT_TRUE(shows("Step Y:", "     3"));
    EXPECT_TRUE(shows("Step X:", "     0"));
}

// More keys at once than the console takes in one read, a sequence cut at each read's end:
// each key moves once, in the order typed.
TEST_F(MoveConsole, KeysTypedAheadInOneBurstEachMoveOnceInOrder) {
    open();
    std::string burst;
    Bytes expected;
    // Twenty rounds of three sequences of three bytes make 180 bytes. Two Lefts and one Home a
    // round leave X at -40 and Y at 20, so a lost or doubled key shows in the counters as well as
    // in the byte order.
    for (int i = 0; i < 20; ++i) {
        burst += "\x1b[D\x1b[D\x1b[H";  // Left, Left, Home
        expected.insert(expected.end(), {0x02, 0x02, 0x01});
    }
    console->sendBytes(burst);
    EXPECT_TRUE(receivedExactly(expected));
    EXPECT_TRUE(shows("Step X:", "   -40"));
    EXPECT_TRUE(shows("Step Y:", "    20"));
}

// One key with all it must cause. The step byte carries axis and direction together: 0x01 is Y
// plus, 0x02 X minus, 0x03 X plus and 0x04 Y minus. The count is padded as counter() reads it.
struct KeyMove {
    // Used as the test's name suffix, for which gtest accepts only letters, digits and
    // underscores, each name once in the suite.
    const char* name;
    Key key;
    uint8_t step;  // at 1x
    const char* label;
    const char* count;
};

class KeysAtOneX : public MoveConsole, public testing::WithParamInterface<KeyMove> {};

TEST_P(KeysAtOneX, SendTheirStepByte) {
    open();
    console->press(GetParam().key);
    EXPECT_TRUE(receivedExactly({GetParam().step}));
    EXPECT_TRUE(shows(GetParam().label, GetParam().count));
    // Matters most for the arrow keys, which must jog the axis and not walk from button to button.
    EXPECT_TRUE(focusOn("1x")) << "a move leaves the focus where it was";
}

INSTANTIATE_TEST_SUITE_P(
    MoveConsole, KeysAtOneX,
    testing::Values(KeyMove{"HomeIsYPlus", Key::Home, 0x01, "Step Y:", "     1"},
                    KeyMove{"EndIsYMinus", Key::End, 0x04, "Step Y:", "    -1"},
                    KeyMove{"PageDownIsXPlus", Key::PageDown, 0x03, "Step X:", "     1"},
                    KeyMove{"DeleteIsXMinus", Key::Delete, 0x02, "Step X:", "    -1"},
                    KeyMove{"UpIsYPlus", Key::Up, 0x01, "Step Y:", "     1"},
                    KeyMove{"DownIsYMinus", Key::Down, 0x04, "Step Y:", "    -1"},
                    KeyMove{"RightIsXPlus", Key::Right, 0x03, "Step X:", "     1"},
                    KeyMove{"LeftIsXMinus", Key::Left, 0x02, "Step X:", "    -1"}),
    [](const testing::TestParamInfo<KeyMove>& test) { return test.param.name; });

TEST_F(MoveConsole, TheButtonsMoveLikeTheKeys) {
    open();
    ASSERT_TRUE(console->clickText("Up"));
    ASSERT_TRUE(console->clickText("Left"));
    ASSERT_TRUE(console->clickText("Right"));
    ASSERT_TRUE(console->clickText("Down"));
    // The four clicks give four different bytes, so this checks which button sends what as well as
    // the order.
    EXPECT_TRUE(receivedExactly({0x01, 0x02, 0x03, 0x04}));
}

struct PaletteCase {
    const char* name;
    Environment environment;
};

class FocusInPalette : public MoveConsole, public testing::WithParamInterface<PaletteCase> {};

// The walk starts on 1x and takes nine Tabs through the nine buttons, ending where it began, which
// proves that the focus wraps round. Waiting for each button before the next Tab pins down every
// single step.
TEST_P(FocusInPalette, TabWalksTheButtonsAndTheFocusedOneStandsOut) {
    open(GetParam().environment);
    EXPECT_TRUE(focusOn("1x")) << "the console opens on the multiplier in use\n" << screen().dump();
    for (const char* next :
         {"10x", "100x", "Cancel", "Up", "Left", "Right", "Down", "Null", "1x"}) {
        console->press(Key::Tab);
        EXPECT_TRUE(focusOn(next));
    }
    console->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(received(), Bytes{}) << "walking the focus sends nothing";
}

INSTANTIATE_TEST_SUITE_P(
    MoveConsole, FocusInPalette,
    testing::Values(PaletteCase{"Colour", {}}, PaletteCase{"BlackAndWhite", {{"NO_COLOR", "1"}}},
                    PaletteCase{"HighContrast", {{"TORVAN_HIGH_CONTRAST", "1"}}},
                    PaletteCase{"Monochrome", {{"TERM", "xterm-mono"}}}),
    [](const testing::TestParamInfo<PaletteCase>& test) { return test.param.name; });

// Not on xterm-mono, whose terminal description has no back-tab key.
TEST_F(MoveConsole, ShiftTabWalksBack) {
    open();
    // The Tab order backwards from 1x: the first step wraps to Null, and seven steps end on 100x,
    // one short of 10x.
    for (const char* previous : {"Null", "Down", "Right", "Left", "Up", "Cancel", "100x"}) {
        console->press(Key::Tab, Mod::Shift);
        EXPECT_TRUE(focusOn(previous));
    }
}

TEST_F(MoveConsole, SpaceAndEnterPressTheFocusedButton) {
    open();
    console->press(Key::Tab);
    console->press(Key::Tab);
    ASSERT_TRUE(focusOn("100x"));
    console->press(' ');
    EXPECT_TRUE(multiplierShown("100x"));
    console->press(Key::Tab, Mod::Shift);
    ASSERT_TRUE(focusOn("10x"));
    console->press(Key::Enter);
    EXPECT_TRUE(multiplierShown("10x"));
    // From 10x the three Tabs pass 100x and Cancel and reach Up.
    console->press(Key::Tab);
    console->press(Key::Tab);
    console->press(Key::Tab);
    ASSERT_TRUE(focusOn("Up"));
    console->press(' ');
    // The first move must be out before Enter is pressed, so that each of the two presses accounts
    // for five bytes of its own.
    ASSERT_TRUE(controller->waitForBytes(5, 10000));
    console->press(Key::Enter);
    EXPECT_TRUE(receivedExactly({0x42, 0, 0, 0, 10, 0x42, 0, 0, 0, 10}));
    EXPECT_TRUE(shows("Step Y:", "    20"));
}

TEST_F(MoveConsole, EachMultiplierHasAKeyOfItsOwn) {
    open();
    console->press('3');
    ASSERT_TRUE(multiplierShown("100x"));
    console->press(Key::Left);
    ASSERT_TRUE(controller->waitForBytes(5, 10000));
    console->press('2');
    ASSERT_TRUE(multiplierShown("10x"));
    console->press(Key::Left);
    ASSERT_TRUE(controller->waitForBytes(10, 10000));
    console->press('1');
    ASSERT_TRUE(multiplierShown("1x"));
    console->press(Key::Left);
    // Above 1x a move is five bytes, with the X distance in the third and the Y distance in the
    // fifth; at 1x it is the single step byte. The three Lefts add up to -100 - 10 - 1 = -111.
    EXPECT_TRUE(receivedExactly({0x40, 0, 100, 0, 0, 0x40, 0, 10, 0, 0, 0x02}));
    EXPECT_TRUE(shows("Step X:", "  -111"));
}

TEST_F(MoveConsole, DeleteAtHundredXIsARelativeMoveAndCountsAHundred) {
    open();
    multiplier("100x", "100x");
    console->press(Key::Delete);
    EXPECT_TRUE(receivedExactly({0x40, 0x00, 0x64, 0x00, 0x00}));
    EXPECT_TRUE(shows("Step X:", "  -100"));
}

TEST_F(MoveConsole, AtTenXEachAxisHasItsOwnDirectionBits) {
    open();
    multiplier("10x", "10x");
    console->press(Key::PageDown);
    ASSERT_TRUE(controller->waitForBytes(5, 10000));
    console->press(Key::Home);
    ASSERT_TRUE(controller->waitForBytes(10, 10000));
    console->press(Key::End);
    // The distance has no sign; the direction is in the command byte. Bit 0 set means X plus
    // (0x41), bit 1 set means Y plus (0x42), and a minus move leaves its bit clear, so End sends
    // 0x40 with the 10 in the Y place.
    EXPECT_TRUE(receivedExactly({0x41, 0, 10, 0, 0, 0x42, 0, 0, 0, 10, 0x40, 0, 0, 0, 10}));
    EXPECT_TRUE(shows("Step X:", "    10"));
    EXPECT_TRUE(shows("Step Y:", "     0"));
}

TEST_F(MoveConsole, TheCounterChangesAlsoWhenTheControllerDoesNotAnswer) {
    sim::Misbehaviour silent;
    silent.silent = true;
    controller->setMisbehaviour(silent);
    open();
    multiplier("100x", "100x");
    console->press(Key::Delete);
    ASSERT_TRUE(controller->waitForBytes(5, 10000));
    EXPECT_TRUE(shows("Step X:", "  -100"));  // once the reply's time-out has passed
    EXPECT_FALSE(screen().contains("Error")) << "the console shows no message boxes";
    // Checked after the time-out has passed, so it also shows that an unanswered move is not sent
    // a second time.
    EXPECT_EQ(received(), (Bytes{0x40, 0x00, 0x64, 0x00, 0x00}));
}

TEST_F(MoveConsole, NullSetsTheCountersToZeroAndSendsNothing) {
    open();
    console->press(Key::PageDown);
    console->press(Key::End);
    ASSERT_TRUE(controller->waitForBytes(2, 10000));
    // The counter must be seen at 1 first; otherwise the zero below could be the one the console
    // opened with.
    ASSERT_TRUE(shows("Step X:", "     1"));
    console->press('n', Mod::Alt);
    EXPECT_TRUE(shows("Step X:", "     0"));
    EXPECT_TRUE(shows("Step Y:", "     0"));
    EXPECT_TRUE(receivedExactly({0x03, 0x04}));
}

TEST_F(MoveConsole, ReopeningKeepsTheCountersAndTheMultiplier) {
    open();
    multiplier("10x", "10x");
    console->press(Key::End);
    // Waits for the move to be counted before Escape, so the value to be kept is known to be on
    // screen when the console closes.
    ASSERT_TRUE(shows("Step Y:", "   -10"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Step multiplier:"));
    reopen();
    EXPECT_TRUE(multiplierShown("10x"));
    EXPECT_TRUE(shows("Step Y:", "   -10"));
}

TEST_F(MoveConsole, EscAndCancelEachLeaveManualModeOnce) {
    open();
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Step multiplier:"));
    EXPECT_TRUE(receivedExactly({0x0E}));
    reopen();
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Step multiplier:"));
    // Both closings are in this list, the Escape's 0x0E first. Opening again in between added no
    // byte.
    EXPECT_TRUE(receivedExactly({0x0E, 0x0E}));
}

TEST_F(MoveConsole, GoPositionZeroDoesNothingAndStopSendsOneByte) {
    open();
    console->press(Key::F2);
    console->press(Key::F10);
    console->settle(milliseconds(300));
    EXPECT_TRUE(screen().contains("Step multiplier:")) << "F10 does not leave the console";
    console->press(Key::F6);
    // Being exact, the list also proves that F2 and F10 before it sent nothing.
    EXPECT_TRUE(receivedExactly({0x0B}));
}

// Behind a slow controller the console is blocked in the first move's wait while the
// operator presses on: the second move is queued, and the Stop must drop it.
TEST_F(MoveConsole, AStopDropsTheMoveQueuedBeforeIt) {
    sim::Misbehaviour slow;
    slow.delayMs = 1000;
    controller->setMisbehaviour(slow);
    open();
    console->press('2');
    ASSERT_TRUE(multiplierShown("10x"));
    const Bytes move{0x42, 0, 0, 0, 10};
    console->press(Key::Home);
    // Once the five bytes are out the console is waiting for a reply that takes a second. Pressed
    // earlier, the next two keys might not find it blocked, and nothing would be queued.
    ASSERT_TRUE(controller->waitForBytes(5, 10000));
    console->press(Key::Home);
    console->press(Key::F6);
    ASSERT_TRUE(controller->waitForBytes(6, 10000));
    // Byte six is the Stop. The 2.5 s is well beyond the one-second reply, so a second Home still
    // in the queue would have been sent within it.
    EXPECT_FALSE(controller->waitForBytes(7, 2500)) << "a move went out after the Stop";
    Bytes expected = move;
    expected.push_back(0x0B);
    EXPECT_EQ(received(), expected);
    EXPECT_TRUE(shows("Step Y:", "    10")) << "the dropped move is not counted";

    console->press(Key::Home);  // a key after the Stop moves again
    expected.insert(expected.end(), move.begin(), move.end());
    EXPECT_TRUE(receivedExactly(expected));
}

// A held key: the terminal repeats it about thirty times a second, whatever the
// controller's pace.
struct Held {
    const char* name;
    Key key;
    int replyMs;  // every move waits this long for its reply
};

class HeldKey : public MoveConsole, public testing::WithParamInterface<Held> {};

// At one press every 33 ms the two seconds bring about sixty presses, while replies after 300 ms
// leave room for six or seven moves. The surplus presses must be discarded, or the axis would run
// on long after the release.
TEST_P(HeldKey, ThroughASlowControllerStopsWithinOneMoveOfItsRelease) {
    sim::Misbehaviour slow;
    slow.delayMs = GetParam().replyMs;
    controller->setMisbehaviour(slow);
    open();
    multiplier("100x", "100x");
    const auto until = std::chrono::steady_clock::now() + milliseconds(2000);
    while (std::chrono::steady_clock::now() < until) {
        console->press(GetParam().key);
        console->pump(milliseconds(33));
    }
    const size_t atRelease = movesReceived();
    ASSERT_GE(atRelease, 2u) << "the held key moved the axis";
    // Long enough for six more replies at 300 ms, so presses left in a queue would show up as
    // further moves.
    std::this_thread::sleep_for(milliseconds(2000));
    console->settle(milliseconds(300));
    const size_t atEnd = movesReceived();
    // One more is allowed, for a move that was already being started when the key was let go.
    EXPECT_LE(atEnd, atRelease + 1) << "moves went on after the key was let go";
    std::string count = std::to_string(100 * atEnd);
    // Pads to the six columns of the counter: 7 moves give "700", then "   700". The subtraction
    // is unsigned and needs at most six digits; some sixty presses keep the count at four.
    count.insert(0, 6 - count.size(), ' ');
    EXPECT_TRUE(shows("Step X:", count)) << "the counter counts only the moves sent";
}

INSTANTIATE_TEST_SUITE_P(MoveConsole, HeldKey,
                         testing::Values(Held{"PageDownReplyAfter80ms", Key::PageDown, 80},
                                         Held{"PageDownReplyAfter300ms", Key::PageDown, 300},
                                         Held{"RightReplyAfter300ms", Key::Right, 300}),
                         [](const testing::TestParamInfo<Held>& test) { return test.param.name; });

// Without a stick the console polls seldom; one plugged in later is still found.
TEST_F(MoveConsole, AStickPluggedInWhileTheConsoleIsOpenIsPickedUp) {
    JoystickFeed stick(workDir.pathOf("js0"));
    // The path is named before any stick is there, so the console starts without one and has to
    // look again later.
    open({{"TORVAN_JOYSTICK", workDir.pathOf("js0")}});
    console->settle(milliseconds(300));
    stick.plugIn();
    stick.axis(1, -32767);
    ASSERT_TRUE(controller->waitForBytes(2, 10000)) << "the stick was not found";
    stick.axis(1, 0);
    EXPECT_EQ(received().front(), 0x01);
    EXPECT_EQ(received().back(), 0x01);
}

class Joystick : public MoveConsole {
protected:
    // The stick is plugged in before the console opens, so these tests do not depend on its being
    // found later.
    void SetUp() override {
        MoveConsole::SetUp();
        stick = std::make_unique<JoystickFeed>(workDir.pathOf("js0"));
        stick->plugIn();
        open({{"TORVAN_JOYSTICK", workDir.pathOf("js0")}});
    }
    // A test that stops at a failed ASSERT may leave the stick deflected, so both axes are brought
    // back to rest here.
    void TearDown() override {
        stick->axis(0, 0);
        stick->axis(1, 0);
    }

    // What a deflection sends over a few polls, the stick then back at rest.
    Bytes deflect(uint8_t axis, int16_t value) {
        // Marks where this deflection's bytes begin, so that only what came after it is returned.
        const size_t before = controller->receivedBytes().size();
        stick->axis(axis, value);
        console->settle(milliseconds(400));
        stick->axis(axis, 0);
        console->settle(milliseconds(300));
        // One copy is taken because both iterators must belong to the same container.
        const auto all = received();
        return Bytes(all.begin() + long(before), all.end());
    }

    std::unique_ptr<JoystickFeed> stick;
};

struct Deflection {
    const char* name;
    uint8_t axis;
    int16_t value;  // the kernel's scale; 13571 reads 59 or 141, 13570 reads 60 or 140
    // An int and not a byte, so that -1 lies outside the values a byte can have.
    int step;       // the byte it repeats, -1 for none
};

class Deflections : public Joystick, public testing::WithParamInterface<Deflection> {};

TEST_P(Deflections, MoveOnlyBeyondTheRestBand) {
    const Bytes sent = deflect(GetParam().axis, GetParam().value);
    if (GetParam().step < 0) {
        EXPECT_EQ(sent, Bytes{});
    } else {
        ASSERT_FALSE(sent.empty()) << "no move";
        // How many steps arrive depends on the polls that fit into the deflection, so only their
        // value is checked, not their number.
        for (uint8_t b : sent) EXPECT_EQ(b, GetParam().step);
    }
}

// The cases stand on either side of the band's edges: readings 60 and 140 are still at rest, 59
// and 141 move.
INSTANTIATE_TEST_SUITE_P(
    Joystick, Deflections,
    testing::Values(Deflection{"Left59", 0, -13571, 0x02}, Deflection{"Left60", 0, -13570, -1},
                    Deflection{"Right140", 0, 13570, -1}, Deflection{"Right141", 0, 13571, 0x03},
                    Deflection{"Up59", 1, -13571, 0x01}, Deflection{"Down141", 1, 13571, 0x04},
                    Deflection{"Rest", 0, 0, -1}),
    [](const testing::TestParamInfo<Deflection>& test) { return test.param.name; });

TEST_F(Joystick, BothAxesInOnePollMoveXFirst) {
    stick->axis(0, -32767);
    stick->axis(1, 32767);
    ASSERT_TRUE(controller->waitForBytes(4, 10000));
    stick->axis(0, 0);
    stick->axis(1, 0);
    const Bytes sent = received();
    // Takes the bytes in pairs, X at the even places and Y at the odd ones. Writing i + 1 < size
    // leaves out an unpaired last byte, and unlike size - 1 it does not wrap round when the list
    // is empty.
    for (size_t i = 0; i + 1 < sent.size(); i += 2) {
        EXPECT_EQ(sent[i], 0x02) << "at " << i;
        EXPECT_EQ(sent[i + 1], 0x04) << "at " << i + 1;
    }
}

TEST_F(Joystick, AHeldButtonRepeatsAtMostTwiceASecond) {
    stick->button(0, true);
    std::this_thread::sleep_for(milliseconds(1200));
    console->settle(milliseconds(100));
    stick->button(0, false);
    console->settle(milliseconds(300));
    const Bytes sent = received();
    ASSERT_FALSE(sent.empty());
    for (uint8_t b : sent) EXPECT_EQ(b, 0x0C);
    // Sends at 0, 0.5 and 1.0 s fit into the 1.2 s, which makes three the most. The gap check
    // below allows 50 ms of jitter under the half second.
    EXPECT_LE(sent.size(), 3u) << "in 1.2 s";
    const auto times = controller->receivedBytes();
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i].time - times[i - 1].time, 0.45);
}

TEST_F(Joystick, ASecondButtonSendsItsOwnByte) {
    stick->button(1, true);
    ASSERT_TRUE(controller->waitForBytes(1, 10000));
    stick->button(1, false);
    // A held button repeats, so only the first byte is certain to be there.
    EXPECT_EQ(received().front(), 0x0D);
}

TEST_F(Joystick, AStickHeldThroughAStopMovesAgainOnlyOnceLetGo) {
    stick->axis(0, 32767);
    ASSERT_TRUE(controller->waitForBytes(2, 10000));
    console->press(Key::F6);
    const auto stopSent = [&] {
        const Bytes sent = received();
        // The number of bytes up to and including the Stop. While there is none, find() gives the
        // end and the result is one more than the bytes there are: three steps and no Stop give 4.
        return size_t(std::find(sent.begin(), sent.end(), 0x0B) - sent.begin()) + 1;
    };
    ASSERT_TRUE(console->waitUntil("the stop byte",
                                   [&](const Screen&) { return stopSent() <= received().size(); }));
    const size_t atStop = stopSent();
    // The number of steps before the Stop varies, so the check is relative to it: no byte may
    // follow while the stick stays deflected.
    EXPECT_FALSE(controller->waitForBytes(atStop + 1, 600)) << "the held stick moved on";
    stick->axis(0, 0);
    EXPECT_FALSE(controller->waitForBytes(atStop + 1, 300));
    stick->axis(0, 32767);
    ASSERT_TRUE(controller->waitForBytes(atStop + 1, 10000)) << "deflected anew, it moves";
    EXPECT_EQ(received().back(), 0x03);
}

TEST_F(Joystick, PulledOutAndPluggedInAgainWithoutAnError) {
    stick->axis(0, 32767);
    ASSERT_TRUE(controller->waitForBytes(1, 10000));
    stick->unplug();
    console->settle(milliseconds(500));
    // Half a second is left for the console to notice the loss; from here the count must stand
    // still, although the axis never came back to rest.
    const size_t afterUnplug = controller->receivedBytes().size();
    console->settle(milliseconds(500));
    EXPECT_EQ(controller->receivedBytes().size(), afterUnplug) << "a pulled stick stops moving";
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();

    stick->plugIn();
    // Deflected the other way than before, so that 0x02 at the end can only come from the stick
    // plugged in anew and not from the old 0x03.
    stick->axis(0, -32767);
    EXPECT_TRUE(controller->waitForBytes(afterUnplug + 1, 10000)) << "the stick is picked up again";
    EXPECT_EQ(received().back(), 0x02);
}

}  // namespace
}  // namespace e2e
