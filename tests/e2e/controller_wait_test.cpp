// While the controller is slow to answer, the console says it is waiting; what goes on the
// line and the time-out stay as they were.
#include <chrono>
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr char WAITING[] = "Waiting for the controller";

class ControllerWait : public ControllerConsoleTest {
protected:
    // F5 and Enter: macro 1 is started, its command byte goes out at once.
    void startMacroOne() {
        console->press(Key::F5);
        ASSERT_TRUE(console->waitForText("Macro:"));
        console->press(Key::Enter);
    }
};

TEST_F(ControllerWait, ASilentControllerIsWaitedForUntilTheTimeOutMessage) {
    misbehave(true, 0);
    startAtTopLevel();
    startMacroOne();
    ASSERT_TRUE(controller->waitForBytes(1, 10000));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(console->waitForText(WAITING, std::chrono::seconds(3)));
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(2000))
        << "the notice comes well before the time-out";

    ASSERT_TRUE(console->waitForText("Communication error !"));
    const auto elapsed = std::chrono::steady_clock::now() - sent;
    EXPECT_GE(elapsed, std::chrono::milliseconds(3900)) << "the time-out is still 4 s";
    EXPECT_LT(elapsed, std::chrono::milliseconds(6000));
    EXPECT_FALSE(screen().contains(WAITING)) << screen().dump();
    EXPECT_EQ(received(), Bytes{0x06});
}

TEST_F(ControllerWait, ALateReplyEndsTheNoticeAndTheExchangeGoesOnAsBefore) {
    misbehave(false, 1500);
    startAtTopLevel();
    startMacroOne();
    ASSERT_TRUE(console->waitForText(WAITING, std::chrono::seconds(3)));
    ASSERT_TRUE(console->waitForTextGone(WAITING));
    EXPECT_TRUE(receivedExactly({0x06, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(screen().contains("Error")) << screen().dump();
    EXPECT_TRUE(console->waitForText("Macro:")) << "the Select dialog comes back";
}

TEST_F(ControllerWait, APromptReplyShowsNoNotice) {
    misbehave(false, 0);
    startAtTopLevel();
    startMacroOne();
    EXPECT_TRUE(receivedExactly({0x06, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(screen().contains(WAITING)) << screen().dump();
}

}  // namespace
}  // namespace e2e
