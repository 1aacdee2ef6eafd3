/*
 * Checks how a joystick device is turned into the console's stick reading, first the scaling of
 * one axis value alone, then the whole path from device records to state. The fixture puts a FIFO
 * in a temporary directory and names it in TORVAN_JOYSTICK. Tests write js_event records into it
 * through writer_, and read() polls the stick for both axes and both buttons. Closing writer_
 * stands for pulling the plug. The variable has to be set before the first poll, and x at 0 is
 * what tells an absent stick from a resting one at 100.
 */
#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "os/joystick.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ScaleCase {
    int16_t value;
    int16_t reading;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case as "13571 -> 141"
// instead of its raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.value << " -> " << c.reading; }

class JoystickScale : public ::testing::TestWithParam<ScaleCase> {};

// The expected readings fit 100 + value * 99 / 32767, cut toward zero. 13570 gives 40.9 and so
// 140, while 13571 gives 41.002 and so 141, the first reading above the threshold.
TEST_P(JoystickScale, MapsTheAxisOntoTheConsoleReading) {
    EXPECT_EQ(os::scaleJoystickAxis(GetParam().value), GetParam().reading)
        << "axis value " << GetParam().value;
}

// The console moves below 60 and above 140; 0 would mean no stick at all.
INSTANTIATE_TEST_SUITE_P(Cases, JoystickScale,
                         ::testing::Values(ScaleCase{-32768, 1}, ScaleCase{-32767, 1},
                                           ScaleCase{-13571, 59}, ScaleCase{-13570, 60},
                                           ScaleCase{-1, 100}, ScaleCase{0, 100}, ScaleCase{1, 100},
                                           ScaleCase{13570, 140}, ScaleCase{13571, 141},
                                           ScaleCase{32767, 199}));

// The device is a FIFO the test writes js_event records into, as the kernel would.
class Joystick : public ::testing::Test {
protected:
    // Leaves the FIFO without a writer, so a test that does not call plugIn() starts with no
    // stick.
    void SetUp() override {
        path_ = dir_.pathOf("js0");
        ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
        setenv("TORVAN_JOYSTICK", path_.c_str(), 1);
    }
    void TearDown() override {
        stick_.closeJoystick();
        unplug();
        // The environment belongs to the whole process, so the path must not stay set for later
        // tests.
        unsetenv("TORVAN_JOYSTICK");
    }

    // Read-write, so that opening does not wait for the reader.
    void plugIn() {
        // Being a reader too, this descriptor lets records be written before the stick opens the
        // FIFO; they wait in the pipe.
        writer_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(writer_, 0);
    }
    void unplug() {
        if (writer_ >= 0) close(writer_);
        // With -1 a second call does nothing, so TearDown can follow a test that has already
        // unplugged.
        writer_ = -1;
    }
    void send(uint8_t type, uint8_t number, int16_t value) {
        js_event event{};
        event.type = type;
        event.number = number;
        event.value = value;
        ASSERT_EQ(write(writer_, &event, sizeof event), static_cast<ssize_t>(sizeof event));
    }
    // Sends what the joystick driver reports on opening: the present state, marked with
    // JS_EVENT_INIT.
    void sendInitialState(int16_t x, int16_t y, bool first, bool second) {
        send(JS_EVENT_AXIS | JS_EVENT_INIT, 0, x);
        send(JS_EVENT_AXIS | JS_EVENT_INIT, 1, y);
        send(JS_EVENT_BUTTON | JS_EVENT_INIT, 0, first);
        send(JS_EVENT_BUTTON | JS_EVENT_INIT, 1, second);
    }

    struct State {
        int16_t x, y;
        bool first, second;
    };
    State read() {
        // Left without values, so both calls below must fill their outputs even when there is no
        // stick.
        State s;
        stick_.readJoystick(s.x, s.y);
        stick_.readJoystickButtons(s.first, s.second);
        return s;
    }
    static void expectAbsent(const State& s) {
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
        EXPECT_FALSE(s.first);
        EXPECT_FALSE(s.second);
    }
    // A generous bound: the device is looked for about once a second.
    State readUntilPresent() {
        // At the time limit the last state is returned, still absent, so the caller's expectations
        // fail instead of the test hanging.
        State s = read();
        for (auto end = Clock::now() + 10s; s.x == 0 && Clock::now() < end; s = read())
            std::this_thread::sleep_for(20ms);
        return s;
    }

    TempDir dir_;
    os::Joystick stick_;  // fresh for each test
    std::string path_;
    int writer_ = -1;
};

TEST_F(Joystick, TheStateAtOpenIsTakenFromTheInitEvents) {
    plugIn();
    sendInitialState(-32767, 32767, true, false);
    State s = read();
    EXPECT_EQ(s.x, 1);
    EXPECT_EQ(s.y, 199);
    EXPECT_TRUE(s.first);
    EXPECT_FALSE(s.second);
}

TEST_F(Joystick, APresentStickWithoutAxisEventsRestsAt100) {
    plugIn();
    State s = read();
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 100);
}

TEST_F(Joystick, EveryWaitingEventIsTakenAndTheLastCounts) {
    plugIn();
    sendInitialState(0, 0, false, false);
    for (int16_t value : {-32767, 0, 20000, 13571}) send(JS_EVENT_AXIS, 0, value);
    send(JS_EVENT_AXIS, 1, -13571);
    EXPECT_EQ(read().x, 141);
    // Nothing new was sent, so a poll without events must keep the last state.
    State s = read();
    EXPECT_EQ(s.x, 141);
    EXPECT_EQ(s.y, 59);
}

TEST_F(Joystick, ButtonsAreHeldUntilReleased) {
    plugIn();
    sendInitialState(0, 0, false, false);
    send(JS_EVENT_BUTTON, 1, 1);
    State s = read();
    EXPECT_FALSE(s.first);
    EXPECT_TRUE(s.second);

    send(JS_EVENT_BUTTON, 0, 1);
    s = read();
    EXPECT_TRUE(s.first);
    EXPECT_TRUE(s.second);

    send(JS_EVENT_BUTTON, 1, 0);
    send(JS_EVENT_BUTTON, 0, 0);
    s = read();
    EXPECT_FALSE(s.first);
    EXPECT_FALSE(s.second);
}

TEST_F(Joystick, AxesAndButtonsBeyondTheFirstTwoAreIgnored) {
    plugIn();
    sendInitialState(0, 0, false, false);
    send(JS_EVENT_AXIS, 2, -32767);
    // 255 is the highest number the one-byte field can hold.
    send(JS_EVENT_AXIS, 255, -32767);
    send(JS_EVENT_BUTTON, 2, 1);
    State s = read();
    EXPECT_EQ(s.x, 100);
    EXPECT_EQ(s.y, 100);
    EXPECT_FALSE(s.first);
    EXPECT_FALSE(s.second);
}

TEST_F(Joystick, ARecordSplitAcrossReadsIsJoinedNotMisread) {
    plugIn();
    sendInitialState(0, 0, false, false);
    js_event event{};
    event.type = JS_EVENT_AXIS;
    event.number = 1;
    event.value = 32767;
    const char* bytes = reinterpret_cast<const char*>(&event);
    // Three of the record's eight bytes: the poll must keep them and leave y alone until the other
    // five arrive.
    ASSERT_EQ(write(writer_, bytes, 3), 3);
    EXPECT_EQ(read().y, 100);
    ASSERT_EQ(write(writer_, bytes + 3, sizeof event - 3), static_cast<ssize_t>(sizeof event - 3));
    // A whole record behind the split one shows that the record boundaries are still right.
    send(JS_EVENT_AXIS, 0, -32767);
    State s = read();
    EXPECT_EQ(s.y, 199);
    EXPECT_EQ(s.x, 1);
}

TEST_F(Joystick, NoDeviceReadsAsAbsent) {
    setenv("TORVAN_JOYSTICK", dir_.pathOf("no-such-device").c_str(), 1);
    expectAbsent(read());
    expectAbsent(read());
}

// SetUp has made the FIFO, so a path that exists is not enough to count as a stick.
TEST_F(Joystick, AFifoWithoutWriterReadsAsAbsent) { expectAbsent(read()); }

TEST_F(Joystick, UnplugDropsToAbsentAndAReplugIsPickedUp) {
    plugIn();
    sendInitialState(-32767, 32767, true, true);
    State s = read();
    ASSERT_EQ(s.x, 1);
    ASSERT_TRUE(s.first);

    unplug();
    expectAbsent(read());
    const auto droppedAt = Clock::now();

    plugIn();
    // Differs from the state before the unplug in x, y and the first button, so leftovers would
    // show.
    sendInitialState(32767, 0, false, true);
    State early = read();
    // On a slow machine the next look may already be due, so absence is only demanded well inside
    // the second.
    if (Clock::now() - droppedAt < 500ms)
        expectAbsent(early);  // looked for again only about once a second, not on every poll

    s = readUntilPresent();
    EXPECT_EQ(s.x, 199);
    EXPECT_EQ(s.y, 100);
    EXPECT_FALSE(s.first);
    EXPECT_TRUE(s.second);
}

TEST_F(Joystick, ADeviceThatAppearsLaterIsPickedUp) {
    // Removes the FIFO made by SetUp, so that the first poll finds no path at all.
    unlink(path_.c_str());
    expectAbsent(read());
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    plugIn();
    sendInitialState(-13571, 13571, false, false);
    State s = readUntilPresent();
    EXPECT_EQ(s.x, 59);
    EXPECT_EQ(s.y, 141);
}

}  // namespace
