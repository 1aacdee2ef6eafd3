// Stored macros (F5) and stored positions (F4): the Select dialog and what it sends.
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Starts stored macros and positions from the Select dialog and checks the exchange on the line. A
// start sends a command byte, 0x06 for a macro or 0x07 for a position, and after the controller's
// reply the item's index, counted from 0, five times. The tests open the dialog through openSelect
// and use chosen to wait until the radio mark has reached an item before they go on. The later
// tests hold back or delay the reply, or leave the dialog without a start.
class StoredItems : public ControllerConsoleTest {
protected:
    // The Select dialog of F5 (macros) or F4 (positions), open with " 1. " chosen.
    void openSelect(Key key, const std::string& label) {
        console->press(key);
        ASSERT_TRUE(console->waitForText(label));
        // Every opening must begin on the first item, so each test that counts Down presses from
        // here can rely on it.
        ASSERT_TRUE(chosen(" 1. "));
    }

    testing::AssertionResult chosen(const std::string& item) {
        return console->waitUntil("\"" + item + "\" chosen", [item](const Screen& s) {
            const auto at = s.find(item);
            // The mark takes the three cells from col - 4 to col - 2, with one blank before the
            // item. Labels are padded to the same width, so this holds for " 1. " and "10. "
            // alike. An item not yet drawn counts as not chosen, and the wait goes on.
            return at && s.textAt(at->row, at->col - 4, 3) == "(•)";
        });
    }
};

TEST_F(StoredItems, MacroThreeSendsItsIndexFiveTimesAfterTheReplyAndTheDialogComesBack) {
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press(Key::Down);
    console->press(Key::Down);
    ASSERT_TRUE(chosen(" 3. "));
    console->press(Key::Enter);
    // The third item has index 2.
    EXPECT_TRUE(receivedExactly({0x06, 2, 2, 2, 2, 2}));
    const auto bytes = controller->receivedBytes();
    ASSERT_EQ(bytes.size(), 6u);
    // bytes[0] is the command and bytes[1] the first index byte, so the gap between them covers
    // the reply and the pause after it.
    EXPECT_GE(bytes[1].time - bytes[0].time, 0.010) << "10 ms pass after the reply";
    EXPECT_TRUE(chosen(" 3. ")) << "the dialog comes back on the item just started";
}

TEST_F(StoredItems, TheDialogComesBackWithTheCursorOnTheItemJustStarted) {
    startAtTopLevel();
    openSelect(Key::F4, "Position:");
    console->press(Key::Down);
    console->press(Key::Down);
    ASSERT_TRUE(chosen(" 3. "));
    console->press(Key::Enter);
    ASSERT_TRUE(controller->waitForBytes(6, 10000));
    ASSERT_TRUE(chosen(" 3. "));
    // Space chooses the item under the cursor. Had the cursor gone back to the first item, this
    // would choose item 1 and the second start would send 0 instead of 2.
    console->press(' ');
    console->press(Key::Enter);
    // Two starts of six bytes each must be over before the next key.
    ASSERT_TRUE(controller->waitForBytes(12, 10000));
    console->press(Key::Down);
    ASSERT_TRUE(chosen(" 4. "));
    console->press(Key::Enter);
    EXPECT_TRUE(receivedExactly({0x07, 2, 2, 2, 2, 2, 0x07, 2, 2, 2, 2, 2, 0x07, 3, 3, 3, 3, 3}));
}

TEST_F(StoredItems, PositionTenSendsNineFiveTimes) {
    startAtTopLevel();
    openSelect(Key::F4, "Position:");
    console->press(Key::Up);  // from the first item round to the last
    ASSERT_TRUE(chosen("10. "));
    console->press(Key::Enter);
    EXPECT_TRUE(receivedExactly({0x07, 9, 9, 9, 9, 9}));
}

TEST_F(StoredItems, TheStopButtonStopsAndKeepsTheChoice) {
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press(Key::Down);
    ASSERT_TRUE(chosen(" 2. "));
    console->press('s', Mod::Alt);
    EXPECT_TRUE(receivedExactly({0x0B}));
    EXPECT_TRUE(chosen(" 2. "));
}

TEST_F(StoredItems, ASilentControllerGivesTheErrorWithoutTheIndexAndTheDialogComesBack) {
    sim::Misbehaviour silent;
    silent.silent = true;
    controller->setMisbehaviour(silent);
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Communication error !"));
    EXPECT_TRUE(screen().contains("Check the connect !")) << screen().dump();
    // The index is held until a reply comes, so only the command byte has gone out.
    EXPECT_EQ(received(), Bytes{0x06});
    console->press(Key::Enter);
    EXPECT_TRUE(console->waitForText("Macro:"));
    EXPECT_TRUE(chosen(" 1. "));
}

// The reply that comes after the time-out is waiting on the line when the operator tries
// again; taken for the new answer, it would send the index to a controller that never agreed.
TEST_F(StoredItems, AReplyLaterThanTheTimeOutDoesNotAnswerTheNextStart) {
    sim::Misbehaviour late;
    late.delayMs = 5000;
    controller->setMisbehaviour(late);
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Communication error !"));
    // The old reply must already be sent before the second try, or the test would not meet a stale
    // reply at all.
    ASSERT_TRUE(controller->waitForSent(1, 10000)) << "the late reply";
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Communication error !"));
    ASSERT_TRUE(chosen(" 1. "));

    console->press(Key::Enter);
    ASSERT_TRUE(controller->waitForBytes(2, 10000));
    // The second command's own reply is 5 s late as well, so the right outcome is the error again.
    // Accepting the old reply would put five zeros after the second 0x06.
    ASSERT_TRUE(console->waitForText("Communication error !"));
    EXPECT_TRUE(receivedExactly({0x06, 0x06})) << "no index after the late reply";
}

TEST_F(StoredItems, CancelAndEscOnTheFirstPassSendNothing) {
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press('c', Mod::Alt);
    ASSERT_TRUE(console->waitForTextGone("Macro:"));
    openSelect(Key::F4, "Position:");
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Position:"));
    // Nothing should arrive, so a byte sent by mistake gets time to show up.
    console->settle(std::chrono::milliseconds(300));
    EXPECT_EQ(received(), Bytes{});
}

TEST_F(StoredItems, EveryNewCommandStartsOnTheFirstItem) {
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press(Key::Down);
    console->press(Key::Enter);
    ASSERT_TRUE(controller->waitForBytes(6, 10000));
    ASSERT_TRUE(chosen(" 2. "));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Macro:"));
    // The check is inside openSelect, which fails unless item 1 is chosen, although item 2 was the
    // last one started.
    openSelect(Key::F5, "Macro:");
}

TEST_F(StoredItems, StopWhileTheDialogIsOpenSendsOneStopByte) {
    startAtTopLevel();
    openSelect(Key::F5, "Macro:");
    console->press(Key::F6);
    EXPECT_TRUE(receivedExactly({0x0B}));
    EXPECT_TRUE(screen().contains("Macro:")) << screen().dump();
}

}  // namespace
}  // namespace e2e
