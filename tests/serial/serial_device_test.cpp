/*
 * Checks os::SerialDevice against pseudo-terminals: why an open is refused, what open and close do
 * to the line settings, and how writes and a hang-up are reported. An empty detail stands for
 * success, and a refusal is compared with its exact text. The tests look at the terminal through a
 * second descriptor, which works because line settings belong to the terminal and not to the
 * descriptor that set them. BusyDevice plays another program that got to the device first.
 */
#include "os/serial_device.h"

#include "sim/pseudo_terminal.h"
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct OpenFailure {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; the directory they
    // work in comes as the argument.
    std::string (*make)(const TempDir&);  // returns the path to open
    const char* reason;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

const OpenFailure openFailures[] = {
    {"Missing", [](const TempDir& d) { return d.pathOf("ttyUSB9"); }, "no such device"},
    {"RegularFile",
     [](const TempDir& d) {
         d.write("plain", "x");
         return d.pathOf("plain");
     },
     "not a serial device"},
    {"Directory", [](const TempDir& d) { return d.path(); }, "not a serial device"},
};

class SerialDeviceOpenFailure : public ::testing::TestWithParam<OpenFailure> {};

// The path is made inside a fresh directory, so the missing name cannot exist there by chance.
TEST_P(SerialDeviceOpenFailure, NamesTheReasonAndStaysClosed) {
    TempDir dir;
    os::SerialDevice device;
    EXPECT_EQ(device.open(GetParam().make(dir)).detail, GetParam().reason);
    EXPECT_FALSE(device.isOpen());
    uint8_t byte = 0;
    // A read on a device that never opened reports Vanished, the same as one whose device went
    // away.
    EXPECT_EQ(device.readByte(byte, 10).problem, os::IoProblem::Vanished);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialDeviceOpenFailure, ::testing::ValuesIn(openFailures),
                         [](const auto& test) { return std::string(test.param.name); });

// The reason names the device's group and how to join it.
TEST(SerialDevice, DeniedDeviceSaysPermissionDeniedAndHowToGetAccess) {
    // Root passes the permission check whatever the mode bits say, so the open would not be
    // denied.
    if (geteuid() == 0) GTEST_SKIP() << "root opens any device";
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    // Mode 0 shuts out the owner too, and the test's own user normally owns the pseudo-terminal.
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0), 0);
    struct stat st {};
    ASSERT_EQ(stat(pty.slavePath().c_str(), &st), 0);
    // These lookups may return pointers to storage that a later lookup overwrites, so the expected
    // text is built from them before the device is opened.
    const group* owner = getgrgid(st.st_gid);
    const passwd* user = getpwuid(geteuid());
    ASSERT_TRUE(owner && user);
    // Joining root's group is no advice.
    const std::string expected = st.st_gid == 0 ? "permission denied"
                                                : std::string("permission denied (not in the ") +
                                                      owner->gr_name + " group: sudo adduser " +
                                                      user->pw_name + " " + owner->gr_name +
                                                      ", then log in again)";
    os::SerialDevice device;
    EXPECT_EQ(device.open(pty.slavePath()).detail, expected);
}

TEST(SerialDevice, CloseGivesTheDeviceItsOwnSettingsBack) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    termios own{};
    ASSERT_EQ(tcgetattr(pty.slave(), &own), 0);
    // 4800 baud and canonical mode both differ from what the driver sets, so it shows whether
    // close really puts the old settings back.
    cfsetospeed(&own, B4800);
    cfsetispeed(&own, B4800);
    own.c_lflag |= ICANON;
    ASSERT_EQ(tcsetattr(pty.slave(), TCSANOW, &own), 0);

    os::SerialDevice device;
    ASSERT_EQ(device.open(pty.slavePath()).detail, "");
    termios during{};
    ASSERT_EQ(tcgetattr(pty.slave(), &during), 0);
    // Shows that open did change the line; without this the checks after close would pass for a
    // device that never touched it.
    EXPECT_EQ(cfgetospeed(&during), B9600);
    EXPECT_FALSE(device.hasModemLines()) << "a pseudo-terminal has no modem lines";

    device.close();
    termios after{};
    ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
    EXPECT_EQ(cfgetospeed(&after), B4800);
    EXPECT_NE(after.c_lflag & ICANON, 0u);
}

// Another program's hold on the device: its own descriptor with the lock or the exclusive
// mode, and its own line settings.
struct Holder {
    const char* name;
    // An advisory flock, which stops only programs that ask for the lock themselves.
    bool lock;
    // The terminal's exclusive mode, set with TIOCEXCL, which the kernel enforces on later opens.
    bool exclusive;
};

void PrintTo(const Holder& h, std::ostream* out) { *out << h.name; }

// Each kind of hold also stands alone, so the device must notice either one without the help of
// the other.
const Holder holders[] = {
    {"Lock", true, false}, {"ExclusiveMode", false, true}, {"Both", true, true}};

class BusyDevice : public ::testing::TestWithParam<Holder> {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.open());
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        other = open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(other, 0);
        termios own{};
        ASSERT_EQ(tcgetattr(other, &own), 0);
        cfsetospeed(&own, B4800);
        cfsetispeed(&own, B4800);
        own.c_lflag |= ICANON;
        ASSERT_EQ(tcsetattr(other, TCSANOW, &own), 0);
        if (GetParam().lock) {
            // An flock belongs to the open file description, so it conflicts with the device's own
            // open even within one process.
            ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        }
        if (GetParam().exclusive) {
            // Later opens then fail with EBUSY, except for a privileged process, which can still
            // ask for the mode with TIOCGEXCL.
            ASSERT_EQ(ioctl(other, TIOCEXCL), 0);
        }
    }
    void TearDown() override {
        // Exclusive mode belongs to the terminal, so it is cleared explicitly; the lock goes with
        // the descriptor. If SetUp failed early, other is -1 and both calls merely fail.
        ioctl(other, TIOCNXCL);
        close(other);
    }

    // Asks through the holder's own descriptor, which stays usable whatever the refused open did.
    testing::AssertionResult lineAsTheOtherProgramSetIt() const {
        termios now{};
        if (tcgetattr(other, &now) != 0) return testing::AssertionFailure() << "no settings";
        if (cfgetospeed(&now) != B4800 || !(now.c_lflag & ICANON))
            return testing::AssertionFailure() << "the other program's line was changed";
        int held = 0;
        if (GetParam().exclusive && (ioctl(other, TIOCGEXCL, &held) != 0 || !held))
            return testing::AssertionFailure() << "its exclusive mode was taken away";
        return testing::AssertionSuccess();
    }

    sim::PseudoTerminal pty;
    int other = -1;
};

TEST_P(BusyDevice, IsRefusedAndLeftAsItWas) {
    os::SerialDevice device;
    EXPECT_EQ(device.open(pty.slavePath()).detail, "busy (another program holds it)");
    // Closing after a refused open must not write any settings to the line, which the next check
    // would notice.
    device.close();
    EXPECT_TRUE(lineAsTheOtherProgramSetIt());
}

// The settings saved from the device opened before are not the busy one's.
TEST_P(BusyDevice, GetsNothingOfTheDeviceOpenedBefore) {
    sim::PseudoTerminal before;
    ASSERT_TRUE(before.open());
    os::SerialDevice device;
    ASSERT_EQ(device.open(before.slavePath()).detail, "");
    EXPECT_FALSE(device.open(pty.slavePath()).ok());
    // If the settings saved from the first device were still kept here, close could put them on
    // the busy line and its 4800 baud would be lost.
    device.close();
    EXPECT_TRUE(lineAsTheOtherProgramSetIt());
}

INSTANTIATE_TEST_SUITE_P(HeldBy, BusyDevice, ::testing::ValuesIn(holders),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SerialDevice, ClosedDeviceCanBeOpenedByTheNextProgram) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    os::SerialDevice first;
    ASSERT_TRUE(first.open(pty.slavePath()).ok());
    // The first object stays alive to the end of the test, so it is close, not the destructor,
    // that has to give up the hold.
    first.close();
    os::SerialDevice next;
    EXPECT_EQ(next.open(pty.slavePath()).detail, "");
}

// The bytes a peer reads within a generous bound, once count are there.
std::vector<uint8_t> readOnMaster(const sim::PseudoTerminal& pty, size_t count) {
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        pollfd p{pty.master(), POLLIN, 0};
        // On a time-out or an error the bytes so far are returned, so the caller's comparison
        // shows what did arrive.
        if (poll(&p, 1, 5000) <= 0) break;
        uint8_t chunk[64];
        const ssize_t n = read(pty.master(), chunk, sizeof chunk);
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

TEST(SerialDevice, AFrameGoesToTheDeviceInOneWriteInItsOrder) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    os::SerialDevice device;
    ASSERT_EQ(device.open(pty.slavePath()).detail, "");
    std::vector<uint8_t> frame(32);
    // Falls by 7 from 255 to 38, so all 32 values differ and a lost or swapped byte shows.
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = uint8_t(255 - 7 * i);

    const uint64_t before = device.writeCalls();
    size_t written = 0;
    EXPECT_EQ(device.write(frame.data(), frame.size(), written, 100).problem, os::IoProblem::None);
    EXPECT_EQ(written, frame.size());
    // Equal bytes alone would not prove this: a frame sent byte by byte would read the same on the
    // master.
    EXPECT_EQ(device.writeCalls() - before, 1u);
    EXPECT_EQ(readOnMaster(pty, frame.size()), frame);
}

TEST(SerialDevice, HangUpIsReportedAsVanishedForEveryOperation) {
    sim::PseudoTerminal pty;
    ASSERT_TRUE(pty.open());
    os::SerialDevice device;
    ASSERT_TRUE(device.open(pty.slavePath()).ok());
    // Closing the master end hangs up the slave, much as unplugging an adapter does.
    pty.close();
    uint8_t byte = 0;
    const os::IoResult read = device.readByte(byte, 4000);
    EXPECT_EQ(read.problem, os::IoProblem::Vanished);
    // rfind with position 0 matches only at the start, so the text may go on with further detail.
    EXPECT_EQ(read.detail.rfind("device vanished", 0), 0u) << read.detail;
    EXPECT_EQ(device.writeByte(0x05, 100).problem, os::IoProblem::Vanished);
    std::vector<uint8_t> discarded;
    EXPECT_EQ(device.discardInput(discarded).problem, os::IoProblem::Vanished);
}

}  // namespace
