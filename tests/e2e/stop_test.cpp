// Stop (F6, or a click on the status line's F6-Stop) is the operator's brake: it goes out
// while the console waits for a slow controller, at the first place the controller takes a
// command, and it works in every dialog.
#include <chrono>
#include <functional>
#include <string>

#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

constexpr uint8_t STOP = 0x0B;
const Bytes MOVE_Y_PLUS_10{0x42, 0, 0, 0, 10};

enum class Brake { Key, Click };

class StopTest : public ControllerConsoleTest {
protected:
    void brake(Brake how) {
        if (how == Brake::Key) {
            console->press(Key::F6);
        } else {
            ASSERT_TRUE(console->clickText("F6-Stop"));
        }
    }

    // The Move console at 10x, its first move (Y+) out and its reply awaited.
    void moveAndWait() {
        startAtTopLevel();
        console->press(Key::F3);
        ASSERT_TRUE(console->waitForText("Step multiplier:"));
        console->press('2');
        console->press(Key::Home);
        ASSERT_TRUE(controller->waitForBytes(5, 10000));
    }

    // The stop byte has come while the controller has given `replies` replies.
    testing::AssertionResult stopBefore(size_t at, size_t replies) {
        if (!controller->waitForBytes(at + 1, 10000))
            return testing::AssertionFailure() << "no stop byte\n" << console->report();
        if (received()[at] != STOP) return testing::AssertionFailure() << "not the stop byte";
        if (controller->waitForSent(replies + 1, 0))
            return testing::AssertionFailure() << "the stop came after the reply";
        return testing::AssertionSuccess();
    }
};

struct MoveWait {
    const char* name;
    bool silent;
    Brake brake;
};

class StopDuringAMove : public StopTest, public testing::WithParamInterface<MoveWait> {};

TEST_P(StopDuringAMove, GoesOutAtOnceAndOnce) {
    misbehave(GetParam().silent, 2000);
    moveAndWait();
    brake(GetParam().brake);
    ASSERT_TRUE(stopBefore(5, 0));
    const auto bytes = controller->receivedBytes();
    EXPECT_LT(bytes[5].time - bytes[4].time, 3.5) << "before the reply's time-out ends";
    ASSERT_TRUE(console->waitForTextGone("Waiting for the controller"));
    Bytes expected = MOVE_Y_PLUS_10;
    expected.push_back(STOP);
    EXPECT_TRUE(receivedExactly(expected)) << "one stop byte, as F6 sends in the console";
}

INSTANTIATE_TEST_SUITE_P(Stop, StopDuringAMove,
                         testing::Values(MoveWait{"LateReplyKey", false, Brake::Key},
                                         MoveWait{"LateReplyClick", false, Brake::Click},
                                         MoveWait{"NoReplyKey", true, Brake::Key},
                                         MoveWait{"NoReplyClick", true, Brake::Click}),
                         [](const testing::TestParamInfo<MoveWait>& test) {
                             return test.param.name;
                         });

// What was typed before the Stop moves nothing after it; what comes after it acts in order.
TEST_F(StopTest, KeysAroundAStopDuringAWaitKeepTheirOrder) {
    misbehave(false, 2000);
    moveAndWait();
    console->press(Key::Home);  // queued behind the move: the Stop drops it
    console->press(Key::F6);
    ASSERT_TRUE(stopBefore(5, 0));
    console->press('1');
    console->press(Key::PageDown);
    console->press(Key::End);
    Bytes expected = MOVE_Y_PLUS_10;
    expected.insert(expected.end(), {STOP, 0x03, 0x04});
    EXPECT_TRUE(receivedExactly(expected));
}

// Bytes that are no character, typed just before the Stop, take nothing of its sequence:
// neither while the console waits for the controller, nor at the top level.
TEST_F(StopTest, AStopAfterBytesThatAreNoCharacterGoesOutAtOnce) {
    for (const char* noCharacter : {"\xF8\x88", "\xE2\x82", "\xE2", "\xC3"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(noCharacter)));
        misbehave(true, 0);
        moveAndWait();
        console->sendBytes(noCharacter);
        console->press(Key::F6);
        ASSERT_TRUE(stopBefore(5, 0));
        console.reset();
        controller = startController();

        startAtTopLevel();
        console->sendBytes(noCharacter);
        console->press(Key::F6);
        EXPECT_TRUE(receivedExactly({STOP, STOP})) << "the filter's and the dispatcher's";
        console.reset();
        controller = startController();
    }
}

struct StoredWait {
    const char* name;
    size_t pressedAfter;  // bytes received when F6 is pressed
    size_t repliesBefore;
};

class StopDuringAStart : public StopTest, public testing::WithParamInterface<StoredWait> {};

// A stop byte in the wait for the command's reply would be read as the index: it follows them.
TEST_P(StopDuringAStart, GoesOutAtTheFirstPlaceForACommand) {
    // Under the two seconds after which the virtual controller gives up a started exchange.
    misbehave(false, 1500);
    startAtTopLevel();
    console->press(Key::F5);
    ASSERT_TRUE(console->waitForText("Macro:"));
    console->press(Key::Enter);
    ASSERT_TRUE(controller->waitForBytes(GetParam().pressedAfter, 10000));
    console->press(Key::F6);
    ASSERT_TRUE(stopBefore(6, GetParam().repliesBefore));
    ASSERT_TRUE(controller->waitForSent(2, 10000));
    EXPECT_TRUE(receivedExactly({0x06, 0, 0, 0, 0, 0, STOP}));
    EXPECT_TRUE(console->waitForText("Macro:")) << "the Select dialog comes back";
}

INSTANTIATE_TEST_SUITE_P(Stop, StopDuringAStart,
                         testing::Values(StoredWait{"WaitingForTheCommandsReply", 1, 1},
                                         StoredWait{"WaitingForTheIndexReply", 6, 1}),
                         [](const testing::TestParamInfo<StoredWait>& test) {
                             return test.param.name;
                         });

struct DialogCase {
    const char* name;
    const char* menu;
    const char* item;
    const char* shown;  // once the dialog is open
};

class StopInADialog : public StopTest, public testing::WithParamInterface<DialogCase> {
protected:
    void SetUp() override {
        StopTest::SetUp();
        second = startController();  // the port choice asks only where there are two
    }
    std::unique_ptr<sim::VirtualController> second;
};

// The click sends what the key sends there: one byte, the dialog staying open.
TEST_P(StopInADialog, AClickOnStopSendsWhatTheKeySends) {
    workDir.write("torvan.cfg", "Serialport:COM1\r\na.dat\r\nb.dat\r\n");
    startAtTopLevel({{"TORVAN_COM2", second->slavePath()}});
    chooseMenuItem(GetParam().menu, GetParam().item);
    ASSERT_TRUE(console->waitForText(GetParam().shown));
    ASSERT_TRUE(console->clickText("F6-Stop"));
    EXPECT_TRUE(receivedExactly({STOP}));
    console->press(Key::F6);
    EXPECT_TRUE(receivedExactly({STOP, STOP}));
    EXPECT_TRUE(screen().contains(GetParam().shown)) << screen().dump();
}

INSTANTIATE_TEST_SUITE_P(
    Stop, StopInADialog,
    testing::Values(DialogCase{"Setup", "Config", "Motor control setup", "Step speed:"},
                    DialogCase{"SerialPort", "Config", "Select serial port", "Ports:"},
                    DialogCase{"Move", "Step motor control", "Direct move", "Step multiplier:"},
                    DialogCase{"StoredMacros", "Step motor control", "Stored macros", "Macro:"}),
    [](const testing::TestParamInfo<DialogCase>& test) { return test.param.name; });

class StopDuringADownload : public StopTest, public testing::WithParamInterface<Brake> {};

// The table fills the line: the Stop goes out after it, as the key does there, and the WAIT
// box says so.
TEST_P(StopDuringADownload, FollowsTheTableAndTheWaitBoxSaysSo) {
    constexpr size_t TABLE = 1 + 5376;
    misbehave(false, 10);
    startAtTopLevel();
    chooseMenuItem("Config", "Send settings data to control panel");
    ASSERT_TRUE(console->waitForText("Download data to device"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForText("Serial communication..."));
    brake(GetParam());
    ASSERT_TRUE(console->waitForText("Stop follows the download."));
    EXPECT_LT(controller->receivedBytes().size(), TABLE) << "the download was over";
    ASSERT_TRUE(console->waitForText("Download OK.", std::chrono::seconds(30)));
    ASSERT_TRUE(controller->waitForBytes(TABLE + 1, 10000));
    console->settle(std::chrono::milliseconds(300));
    const Bytes bytes = received();
    EXPECT_EQ(bytes.size(), TABLE + 1);
    EXPECT_EQ(bytes.back(), STOP);
}

INSTANTIATE_TEST_SUITE_P(Stop, StopDuringADownload, testing::Values(Brake::Key, Brake::Click),
                         [](const testing::TestParamInfo<Brake>& test) {
                             return test.param == Brake::Key ? "Key" : "Click";
                         });

}  // namespace
}  // namespace e2e
