/*
 * Tests that low latency is asked for at open and that what was changed, and nothing else, is put
 * back at close. A table of fake drivers, whose serial flag and latency timer may be present,
 * missing or closed to writing, is taken through request and then restore on one LowLatency
 * object, which must remember its changes in between. The later tests go through SerialDevice on a
 * pseudo-terminal, with a temporary directory in place of sysfs, and check the timer file around
 * open and close.
 */
#include "os/low_latency.h"

#include "os/serial_device.h"
#include "sim/pseudo_terminal.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <linux/serial.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A USB-serial driver as far as its two knobs go. On the FTDI driver the flag also
// brings the timer to 1 ms and the timer reads 1 while the flag is set.
struct FakeDriver : os::LatencyKnobs {
    // An empty value means that the driver lacks the knob: it reads as nullopt and setting it
    // fails.
    std::optional<int> flags;
    std::optional<int> timer;
    bool flagDrivesTimer = false;
    bool flagWritable = true;
    bool timerWritable = true;
    // Counts successful writes only, so a refused attempt leaves it at 0.
    int writes = 0;

    std::optional<int> serialFlags() override { return flags; }
    bool setSerialFlags(int value) override {
        if (!flags || !flagWritable) return false;
        ++writes;
        flags = value;
        return true;
    }
    std::optional<int> latencyTimerMs() override {
        // Only the reading changes; the stored timer keeps its 16 and shows again once the flag is
        // cleared. flagDrivesTimer needs flags to hold a value, since they are read here without a
        // check.
        if (timer && flagDrivesTimer && (*flags & ASYNC_LOW_LATENCY)) return 1;
        return timer;
    }
    bool setLatencyTimerMs(int ms) override {
        if (!timer || !timerWritable) return false;
        ++writes;
        timer = ms;
        return true;
    }
};

constexpr int OTHER_FLAGS = ASYNC_SKIP_TEST | ASYNC_SPD_HI;  // must survive untouched

struct LatencyCase {
    const char* name;
    FakeDriver driver;
    const char* summary;
    int writesOnOpen;
};

void PrintTo(const LatencyCase& c, std::ostream* out) { *out << c.name; }

FakeDriver driver(std::optional<int> flags, std::optional<int> timer) {
    FakeDriver d;
    d.flags = flags;
    d.timer = timer;
    return d;
}

// An ordinary user can set the flag but not the timer. Root could set both, yet one write is
// expected either way, because the timer already reads 1 once the flag is on.
FakeDriver ftdi(bool root) {
    FakeDriver d = driver(OTHER_FLAGS, 16);
    d.flagDrivesTimer = true;
    d.timerWritable = root;
    return d;
}

FakeDriver unwritable(FakeDriver d) {
    d.flagWritable = d.timerWritable = false;
    return d;
}

// The summary names each knob that was changed, and the last number counts the writes that
// succeeded. With an independent timer both knobs need one, hence 2. Refused and NoKnobs both end
// at 0 and are told apart by their summary.
const LatencyCase latencyCases[] = {
    {"FtdiForAnOrdinaryUser", ftdi(false), "low latency on (serial flag)", 1},
    {"FtdiForRoot", ftdi(true), "low latency on (serial flag)", 1},
    {"FlagAndAnIndependentTimer", driver(OTHER_FLAGS, 16),
     "low latency on (serial flag; latency timer 16 -> 1 ms)", 2},
    {"TimerOnly", driver(std::nullopt, 32), "low latency on (latency timer 32 -> 1 ms)", 1},
    {"FlagOnly", driver(OTHER_FLAGS, std::nullopt), "low latency on (serial flag)", 1},
    {"AlreadyLow", driver(OTHER_FLAGS | ASYNC_LOW_LATENCY, 1), "low latency already on", 0},
    {"Refused", unwritable(driver(OTHER_FLAGS, 16)), "low latency refused", 0},
    {"NoKnobs", driver(std::nullopt, std::nullopt), "no low-latency setting", 0},
};

class LowLatencySequence : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(LowLatencySequence, AsksForLowLatencyAndGivesBackExactlyWhatItChanged) {
    // A copy, because the parameter is const and the calls change the driver.
    FakeDriver device = GetParam().driver;
    const FakeDriver before = device;
    os::LowLatency lowLatency;

    lowLatency.request(device);
    EXPECT_EQ(lowLatency.summary(), GetParam().summary);
    EXPECT_EQ(device.writes, GetParam().writesOnOpen);
    EXPECT_EQ(device.flags.value_or(OTHER_FLAGS) & OTHER_FLAGS, OTHER_FLAGS);
    // With no write the timer may rightly stay high, as in Refused, where it is still 16. A driver
    // without a timer passes through value_or.
    if (GetParam().writesOnOpen > 0) {
        EXPECT_EQ(device.latencyTimerMs().value_or(1), 1);
    }

    lowLatency.restore(device);
    // The stored fields are compared, not the readings, so a timer hidden behind the flag is
    // checked as well.
    EXPECT_EQ(device.flags, before.flags);
    EXPECT_EQ(device.timer, before.timer);
    // With both knobs changed that is two writes on open and two on restore, 4 in all; where
    // nothing was changed, restore must not write either.
    EXPECT_EQ(device.writes, 2 * GetParam().writesOnOpen) << "a write back for each change only";
}

INSTANTIATE_TEST_SUITE_P(Cases, LowLatencySequence, ::testing::ValuesIn(latencyCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(LowLatencyRestore, KeepsWhatTheDriverChangedMeanwhile) {
    FakeDriver device = driver(0, std::nullopt);
    os::LowLatency lowLatency;
    lowLatency.request(device);
    *device.flags |= ASYNC_SPD_HI;
    // Only the low-latency bit may be cleared. Writing back the 0 found at the start would also
    // wipe out the bit set since.
    lowLatency.restore(device);
    EXPECT_EQ(device.flags, ASYNC_SPD_HI);
}

// Creates each parent in turn: for /a/b first /a, then /a/b. The search starts at 1 to pass over
// the leading slash, and results are ignored because the upper directories already exist.
void makeDirectories(const std::string& path) {
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

// The part after the last slash, so /dev/pts/3 gives 3.
std::string ttyNameOf(const sim::PseudoTerminal& pty) {
    return pty.slavePath().substr(pty.slavePath().find_last_of('/') + 1);
}

// A sysfs of its own in which the pseudo-terminal's tty has an adapter's latency timer.
struct AdapterSysfs {
    explicit AdapterSysfs(const sim::PseudoTerminal& pty) {
        makeDirectories(dir.pathOf("sys/class/tty/" + ttyNameOf(pty) + "/device"));
        dir.write(timerName(pty), "16\n");
    }
    std::string timerName(const sim::PseudoTerminal& pty) const {
        return "sys/class/tty/" + ttyNameOf(pty) + "/device/latency_timer";
    }
    TempDir dir;
};

TEST(DeviceLatencyTimer, IsBroughtToOneMsOnOpenAndBackOnClose) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    AdapterSysfs sysfs(pty);
    EXPECT_EQ(os::readLatencyTimerMs(pty.slavePath(), sysfs.dir.path()), 16);

    // Takes the directory that stands for the sysfs root, so open and close work on the file made
    // above.
    os::SerialDevice device(sysfs.dir.path());
    ASSERT_EQ(device.open(pty.slavePath()).detail, "");
    EXPECT_EQ(device.lowLatency(), "low latency on (latency timer 16 -> 1 ms)");
    // The file is read while the device is still open, which shows that the timer was really
    // written and not just reported.
    EXPECT_EQ(sysfs.dir.read(sysfs.timerName(pty)), "1\n");
    device.close();
    EXPECT_EQ(sysfs.dir.read(sysfs.timerName(pty)), "16\n");
}

TEST(DeviceLatencyTimer, ARefusedOpenLeavesItAlone) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    AdapterSysfs sysfs(pty);
    // Is not given the temporary directory, so a change to the timer file could come only from
    // second.
    os::SerialDevice holder;
    ASSERT_TRUE(holder.open(pty.slavePath()).ok());
    os::SerialDevice second(sysfs.dir.path());
    EXPECT_FALSE(second.open(pty.slavePath()).ok());
    // Closing after a refused open must not put back a value that was never recorded.
    second.close();
    EXPECT_EQ(sysfs.dir.read(sysfs.timerName(pty)), "16\n");
}

// Without any knob the device opens and works as it did before there were any.
TEST(DeviceLatencyTimer, APseudoTerminalHasNoneAndWorksAsBefore) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    EXPECT_EQ(os::readLatencyTimerMs(pty.slavePath(), ""), std::nullopt);
    os::SerialDevice device;
    ASSERT_EQ(device.open(pty.slavePath()).detail, "");
    EXPECT_EQ(device.lowLatency(), "no low-latency setting");
    ASSERT_EQ(device.writeByte(0x13, 100).problem, os::IoProblem::None);
    uint8_t byte = 0;
    ASSERT_EQ(read(pty.master(), &byte, 1), 1);
    EXPECT_EQ(byte, 0x13);
    const uint8_t reply = 0x37;
    ASSERT_EQ(write(pty.master(), &reply, 1), 1);
    // byte still holds 0x13 from the first half, so a read that reported success without storing
    // anything would fail the comparison below.
    EXPECT_EQ(device.readByte(byte, 1000).problem, os::IoProblem::None);
    EXPECT_EQ(byte, reply);
}

}  // namespace
