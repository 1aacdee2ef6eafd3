// Keys typed right after Esc: the library tells a lone Esc from the start of a key's
// sequence by a time-out, and none of the keys that reached the terminal may be lost.
#include <string>

#include "harness/console_test.h"

namespace e2e {
namespace {

constexpr char DEV_STOP = 0x0B;
constexpr char DEV_GO_ZERO = 0x05;

class KeysAfterEsc : public ConsoleTest {
protected:
    // At the top level: the File menu that greets the operator closed.
    void startAtTopLevel() {
        startConsole();
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }
};

TEST_F(KeysAfterEsc, EscThenAltCAtOnceClosesTheFileMenuAndOpensConfig) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    console->press('c', Mod::Alt);
    EXPECT_TRUE(console->waitForText("Select serial port"));
    EXPECT_FALSE(console->screen().contains("Save settings data to file"))
        << console->screen().dump();
}

TEST_F(KeysAfterEsc, EscThenF6AtOnceClosesTheDialogAndStops) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->press(Key::F4);
    ASSERT_TRUE(console->waitForText("Position:"));
    console->press(Key::Escape);
    console->press(Key::F6);
    EXPECT_TRUE(console->waitForTextGone("Position:"));
    EXPECT_EQ(com1.receive(2, DEFAULT_BOUND), std::string(2, DEV_STOP))
        << "F6 at the top level, where the filter and the dispatcher each send the stop";
}

TEST_F(KeysAfterEsc, TwoEscsThenAltCOpenConfig) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    console->press(Key::Escape);
    console->press('c', Mod::Alt);
    EXPECT_TRUE(console->waitForText("Select serial port"));
}

// While a dialog is open the status line's keys other than F1 and F6 are dropped, not kept
// for later: after the dialog nothing of them happens, and the next F2 sends its one byte.
// A terminal whose Alt the console does not get: Esc, and a moment later a menu's letter,
// open the menu; the letter alone, or after another key, does nothing.
TEST_F(KeysAfterEsc, EscThenAMenusLetterAMomentLaterOpensTheMenu) {
    startAtTopLevel();
    ASSERT_FALSE(HasFatalFailure());
    console->press('c');
    EXPECT_TRUE(console->waitForText("Select serial port"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Select serial port"));
    console->press('x');
    console->press('c');
    console->settle();
    EXPECT_FALSE(console->screen().contains("Select serial port")) << console->screen().dump();
}

TEST_F(KeysAfterEsc, InADialogTheFunctionKeysOtherThanF1AndF6AreDropped) {
    startAtTopLevel();
    ASSERT_FALSE(HasFatalFailure());
    console->press(Key::F4);
    ASSERT_TRUE(console->waitForText("Position:"));
    for (Key key : {Key::F2, Key::F3, Key::F5, Key::F10}) console->press(key);
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Position:"));
    console->press(Key::F2);
    EXPECT_EQ(com1.receive(1, DEFAULT_BOUND), std::string(1, DEV_GO_ZERO));
    console->settle();
    EXPECT_EQ(com1.receiveWaiting(), "") << "the F2 in the dialog went out too";
    EXPECT_FALSE(console->screen().contains("Macro:") ||
                 console->screen().contains("Step multiplier:"))
        << console->screen().dump();
    EXPECT_FALSE(console->waitForExit(std::chrono::milliseconds(0))) << "F10 waited and quit";
}

}  // namespace
}  // namespace e2e
