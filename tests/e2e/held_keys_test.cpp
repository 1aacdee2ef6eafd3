// Keys typed while the console waits for the controller are held, and handed on afterwards
// through the screen library's own reader: they do what they do at any other time. Ctrl-L
// draws the whole screen anew, a character beyond ASCII reaches an input line, and the
// Linux console's own key codes are its keys.
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr uint8_t RUN_MACRO = 0x06;

class HeldKeys : public ControllerConsoleTest {
protected:
    // Macro 1 is started from the Select dialog, and each reply comes late: the console
    // waits, and the dialog stays open.
    void waitForAnExchange(int replyAfterMs, Environment environment = {}) {
        misbehave(false, replyAfterMs);
        startAtTopLevel(std::move(environment));
        console->press(Key::F5);
        ASSERT_TRUE(console->waitForText("Macro:"));
        console->press(Key::Enter);
        ASSERT_TRUE(controller->waitForBytes(1, 10000));
        ASSERT_EQ(received(), Bytes{RUN_MACRO});
    }

    // The keys pressed meanwhile come after the second reply.
    void exchangeEnds() {
        ASSERT_TRUE(controller->waitForSent(2, 10000)) << "the controller did not answer";
    }
};

// A move of the Move console, whose reply comes before the waiting notice: neither draws
// more of the screen than the counters.
TEST_F(HeldKeys, CtrlLDrawsTheScreenAgainOverWhatAnotherProgramWrote) {
    misbehave(false, 200);
    startAtTopLevel();
    console->press(Key::F3);
    ASSERT_TRUE(console->waitForText("Step multiplier:"));
    console->writeOverScreen("\x1b[2;1Hwritten by another program");
    console->press('2');  // 10 steps a move
    console->press(Key::Home);
    ASSERT_TRUE(controller->waitForBytes(5, 10000));
    console->press(U'l', Mod::Ctrl);
    ASSERT_TRUE(controller->waitForSent(1, 10000));
    EXPECT_TRUE(console->waitForTextGone("written by another program"));
}

TEST_F(HeldKeys, ACharacterBeyondAsciiReachesTheInputLineItsKeysOpened) {
    waitForAnExchange(1000);
    console->press(Key::Escape);  // the Select dialog
    console->press(U'f', Mod::Alt);
    console->press(Key::Down);
    console->press(Key::Down);
    console->press(Key::Enter);  // "Save settings data to file"
    console->type("é");
    exchangeEnds();
    EXPECT_TRUE(console->waitForText("Name:  é"));
}

TEST_F(HeldKeys, TheLinuxConsolesOwnKeyCodesAreItsKeys) {
    waitForAnExchange(1000, {{"TERM", "linux"}});
    console->press(Key::Escape);
    console->sendBytes("\x1b[[C");  // F3 as the Linux console sends it: the Move console
    exchangeEnds();
    EXPECT_TRUE(console->waitForText("Step multiplier:"));
}

}  // namespace
}  // namespace e2e
