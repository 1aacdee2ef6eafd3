// A key's bytes split across two writes a few milliseconds apart, as an ssh link delivers
// them, still read as one key; an Esc typed on its own acts alone even when the next key
// follows soon after.
#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;

constexpr uint8_t DEV_LEAVE_MANUAL = 0x0E;

// Well inside the console's key time-out, and a step the scheduler keeps on a busy machine.
constexpr milliseconds SPLIT_GAP{3};
// Longer than the console's key time-out, yet shorter than a hand types two keys.
constexpr milliseconds TYPING_GAP{60};

struct SplitKey {
    const char* name;
    std::string first;
    std::string second;
    uint8_t step;  // what the Move console sends for the key
};

class SplitKeys : public ControllerConsoleTest, public testing::WithParamInterface<SplitKey> {
protected:
    void openMoveConsole() {
        startAtTopLevel();
        console->press(Key::F3);
        ASSERT_TRUE(console->waitForText("Step multiplier:"));
    }
    void sendApart(const std::string& first, const std::string& second, milliseconds gap) {
        console->sendBytes(first);
        std::this_thread::sleep_for(gap);
        console->sendBytes(second);
    }
};

TEST_P(SplitKeys, ReadAsOneKey) {
    openMoveConsole();
    ASSERT_FALSE(HasFatalFailure());
    sendApart(GetParam().first, GetParam().second, SPLIT_GAP);
    EXPECT_TRUE(receivedExactly({GetParam().step}));
    EXPECT_TRUE(screen().contains("Step multiplier:")) << "no lone Esc was read";
}

// The button's cell in the mouse report's numbering, from 1.
std::string leftButtonAt(const Screen& screen) {
    const auto at = screen.find("Left");
    return at ? std::to_string(at->col + 1) + ";" + std::to_string(at->row + 1) : "0;0";
}

TEST_F(SplitKeys, AClickReportSplitIsOneClick) {
    openMoveConsole();
    ASSERT_FALSE(HasFatalFailure());
    const std::string cell = leftButtonAt(screen());
    sendApart("\x1b[<0;", cell + "M", SPLIT_GAP);
    sendApart("\x1b[<0;" + cell, "m", SPLIT_GAP);
    EXPECT_TRUE(receivedExactly({0x02}));
    EXPECT_TRUE(screen().contains("Step multiplier:")) << "no lone Esc was read";
}

TEST_F(SplitKeys, EscThenALetterTypedSoonAfterAreTwoKeys) {
    openMoveConsole();
    ASSERT_FALSE(HasFatalFailure());
    sendApart("\x1b", "u", TYPING_GAP);
    EXPECT_TRUE(receivedExactly({DEV_LEAVE_MANUAL})) << "Alt-U would have jogged up";
    EXPECT_TRUE(console->waitForTextGone("Step multiplier:"));
}

INSTANTIATE_TEST_SUITE_P(
    Console, SplitKeys,
    testing::Values(SplitKey{"AltLetterAfterItsEsc", "\x1b", "u", 0x01},
                    SplitKey{"ArrowAfterItsEsc", "\x1b", "[D", 0x02},
                    SplitKey{"ApplicationArrowAfterItsO", "\x1bO", "D", 0x02},
                    SplitKey{"FunctionKeyInItsDigits", "\x1b[1", "7~", 0x0B},
                    SplitKey{"FunctionKeyBeforeItsTilde", "\x1b[17", "~", 0x0B}),
    [](const testing::TestParamInfo<SplitKey>& test) { return test.param.name; });

}  // namespace
}  // namespace e2e
