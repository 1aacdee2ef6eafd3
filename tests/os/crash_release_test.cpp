// A crash gives the serial device and the terminal back from its signal handler, in a
// child process that then dies of the same signal. A pseudo-terminal has no modem lines,
// so the dropped DTR is not seen here.
#include "os/crash_release.h"

#include "os/serial_device.h"
#include "os/terminal_settings.h"
#include "sim/pseudo_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace {

// As a shell leaves a terminal, at a rate the console never sets.
termios cookedAt(speed_t speed) {
    termios t{};
    t.c_iflag = ICRNL | IXON;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CS8 | CREAD | HUPCL;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    t.c_cc[VMIN] = 1;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return t;
}

testing::AssertionResult settledAs(int fd, const termios& expected) {
    termios now{};
    if (tcgetattr(fd, &now) != 0) return testing::AssertionFailure() << "no line settings";
    if (now.c_iflag != expected.c_iflag || now.c_oflag != expected.c_oflag ||
        now.c_lflag != expected.c_lflag || cfgetospeed(&now) != cfgetospeed(&expected))
        return testing::AssertionFailure()
               << std::hex << "iflag " << now.c_iflag << " oflag " << now.c_oflag << " lflag "
               << now.c_lflag << " speed " << cfgetospeed(&now) << ", expected iflag "
               << expected.c_iflag << " oflag " << expected.c_oflag << " lflag " << expected.c_lflag
               << " speed " << cfgetospeed(&expected);
    return testing::AssertionSuccess();
}

bool exclusive(int fd) {
    int held = 0;
    return ioctl(fd, TIOCGEXCL, &held) == 0 && held != 0;
}

std::string takeOutput(int master) {
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    return output;
}

class Crash : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.open()) << device.failure();
        ASSERT_TRUE(terminal.open()) << terminal.failure();
        ASSERT_EQ(tcsetattr(device.slave(), TCSANOW, &deviceAsFound), 0);
        ASSERT_EQ(tcsetattr(terminal.slave(), TCSANOW, &terminalAsFound), 0);
    }

    // `run` in a child with the crash handler in place, then `signal` from outside; the
    // child's status. Only the child's exit code 100 means it failed to get ready.
    int crashAfter(int signal, const std::function<bool()>& run) {
        const pid_t child = fork();
        if (child == 0) {
            if (!run()) _exit(100);
            os::catchCrashSignals();
            kill(getpid(), signal);
            _exit(101);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return status;
    }

    sim::PseudoTerminal device;
    sim::PseudoTerminal terminal;
    const termios deviceAsFound = cookedAt(B19200);
    const termios terminalAsFound = cookedAt(B38400);
};

struct Fault {
    const char* name;
    int signal;
};

class ByFault : public Crash, public testing::WithParamInterface<Fault> {};

TEST_P(ByFault, GivesDeviceAndTerminalBackThenDiesOfTheSignal) {
    const int status = crashAfter(GetParam().signal, [this] {
        // Static: they still hold the device and the terminal when the crash comes.
        static os::SerialDevice serial;
        const int screen = open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
        static os::TerminalSettingsKept kept(screen, screen);
        return screen >= 0 && serial.open(device.slavePath()).ok();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);

    EXPECT_TRUE(settledAs(device.slave(), deviceAsFound));
    EXPECT_FALSE(exclusive(device.slave()));
    EXPECT_TRUE(settledAs(terminal.slave(), terminalAsFound));
    const std::string output = takeOutput(terminal.master());
    for (const char* back : {"\033[?1049l", "\033[?25h", "\033[?1006;1015;1002;1000l"})
        EXPECT_NE(output.find(back), std::string::npos) << "no " << back + 1 << " in " << output;
}

INSTANTIATE_TEST_SUITE_P(Crash, ByFault,
                         testing::Values(Fault{"Abort", SIGABRT}, Fault{"Segv", SIGSEGV},
                                         Fault{"Bus", SIGBUS}, Fault{"Ill", SIGILL},
                                         Fault{"Fpe", SIGFPE}),
                         [](const testing::TestParamInfo<Fault>& test) { return test.param.name; });

// ESC before Alt, asked of an xterm, goes back to the setting saved before; never asked, it
// is left alone, since a restore without a save would clear the terminal's own.
TEST_F(Crash, GivesBackTheAltModeOnlyWhenItWasAsked) {
    for (const bool asked : {true, false}) {
        const int status = crashAfter(SIGSEGV, [this, asked] {
            const int screen = open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
            static os::TerminalSettingsKept kept(screen, screen);
            os::giveBackAltModeOnCrash(asked);
            return screen >= 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        const std::string output = takeOutput(terminal.master());
        EXPECT_EQ(output.find("\033[?1036r") != std::string::npos, asked) << output;
        EXPECT_NE(output.find("\033[?1049l"), std::string::npos) << output;
    }
}

// Its record goes with the close: a crash later leaves alone the file that has the
// descriptor's number now.
TEST_F(Crash, LeavesADeviceClosedBeforeAlone) {
    const termios setByOthers = cookedAt(B4800);
    const int status = crashAfter(SIGSEGV, [&] {
        os::SerialDevice serial;
        if (!serial.open(device.slavePath()).ok()) return false;
        serial.close();
        const int reopened = open(device.slavePath().c_str(), O_RDWR | O_NOCTTY);  // the number
        return reopened >= 0 && tcsetattr(reopened, TCSANOW, &setByOthers) == 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_TRUE(settledAs(device.slave(), setByOthers));
}

}  // namespace
