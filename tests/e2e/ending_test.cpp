// Every way of ending gives the port and the terminal back, and the console lives at any
// window size.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "harness/console_test.h"
#include "harness/file_wait.h"
#include "harness/process_cpu.h"
#include "tests/e2e/unsaved_edit.h"

namespace e2e {
namespace {

// Expected after F2 at the top level; a later console uses it to show that the line carries data.
constexpr char DEV_GO_ZERO = 0x05;
constexpr char DEV_STOP = 0x0B;
// CR LF stands between the three entries, and none follows the last one.
const std::string FRESH_CONFIG = "Serialport:COM1\r\nnew1.dat\r\nnew2.dat";

// The device as a new program finds it: not exclusive, not locked.
testing::AssertionResult deviceFree(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the device from
    // becoming the test's controlling terminal. Exclusive mode refuses an ordinary user here, but
    // lets a privileged one in, so the mode is asked for separately below.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return testing::AssertionFailure()
               << "cannot open " << path << ": " << std::strerror(errno);
    int exclusive = 0;
    // A device that cannot answer this request counts as not exclusive.
    const bool stillExclusive = ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    // LOCK_NB turns a lock held elsewhere into an immediate failure instead of a wait. A lock
    // gained here goes again with the close, so the check leaves nothing behind.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    if (stillExclusive) return testing::AssertionFailure() << path << " is still in exclusive mode";
    if (locked) return testing::AssertionFailure() << path << " is still locked";
    return testing::AssertionSuccess();
}

class Ending : public ConsoleTest {
protected:
    // The greeting leaves the File menu open, and Escape closes it. Waiting until one of its items
    // is gone makes sure that the next key goes to the top level and not to the menu.
    void startAtTopLevel() {
        startConsole();
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }

    // Call this only after the console has ended: the screen state comes from the output it wrote
    // up to its last moment.
    void expectTerminalGivenBack() {
        EXPECT_FALSE(screen().alternateScreen()) << screen().dump();
        EXPECT_TRUE(screen().cursorVisible()) << screen().dump();
        EXPECT_EQ(screen().mouseMode(), MouseMode::None);
        // Cooked, echoing and with flow control, as a new pseudo-terminal starts.
        const termios line = console->lineSettings();
        // The mask leaves three flags, and the comparison needs them set together; one missing
        // flag fails it. The cast gives both sides the same unsigned type.
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(ICANON | ECHO | ISIG));
        EXPECT_TRUE(line.c_iflag & IXON) << "flow control is not given back";
    }

    // A console started after the first one has the line to itself.
    void expectNextConsoleTalks() {
        // The first console must go before the second starts, and the bytes it left on the line
        // are dropped. Otherwise an old byte could be taken for the answer to F2 below.
        console.reset();
        com1.receiveWaiting();
        startAtTopLevel();
        EXPECT_FALSE(screen().contains("busy")) << screen().dump();
        console->press(Key::F2);
        // A screen without "busy" says little by itself; the byte arriving at the other end shows
        // that the new console really drives the port.
        EXPECT_EQ(com1.receive(1, DEFAULT_BOUND), std::string(1, DEV_GO_ZERO));
    }

    const Screen& screen() const { return console->screen(); }
};

// The name becomes the end of the test's name, so it may hold only letters, digits and
// underscores.
struct Ended {
    const char* name;
    int signal;
    bool withUnsavedEdit;
};

class BySignal : public Ending, public testing::WithParamInterface<Ended> {};

// The expected status follows from the signal number: SIGINT is 2 and gives 130, SIGTERM is 15 and
// gives 143. The terminal, the device and the files are checked before a second console starts,
// because that one would change them again.
TEST_P(BySignal, ExitsWith128PlusTheSignalGivingBackTerminalAndPortSavingNothing) {
    startAtTopLevel();
    // The edit leaves something that a normal quit would ask about; a signal has to end the
    // console without that question.
    if (GetParam().withUnsavedEdit) editFirstPositionAndStayInTheList(*console);
    ASSERT_EQ(kill(console->pid(), GetParam().signal), 0);
    ASSERT_TRUE(console->exitsWith(128 + GetParam().signal));
    expectTerminalGivenBack();
    EXPECT_TRUE(deviceFree(com1.path()));
    // new1.dat is the project name of a fresh start, so an edit saved on the way out would show up
    // under it.
    EXPECT_FALSE(workDir.exists("new1.dat"));
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", FRESH_CONFIG));
    expectNextConsoleTalks();
}

INSTANTIATE_TEST_SUITE_P(Ending, BySignal,
                         testing::Values(Ended{"TermAtTheTopLevel", SIGTERM, false},
                                         Ended{"IntAtTheTopLevel", SIGINT, false},
                                         Ended{"HupAtTheTopLevel", SIGHUP, false},
                                         Ended{"QuitAtTheTopLevel", SIGQUIT, false},
                                         Ended{"Usr1AtTheTopLevel", SIGUSR1, false},
                                         Ended{"Usr2AtTheTopLevel", SIGUSR2, false},
                                         Ended{"AlrmAtTheTopLevel", SIGALRM, false},
                                         Ended{"QuitInAnEditorWithAnEdit", SIGQUIT, true},
                                         Ended{"TermInAnEditorWithAnEdit", SIGTERM, true},
                                         Ended{"HupInAnEditorWithAnEdit", SIGHUP, true}),
                         [](const testing::TestParamInfo<Ended>& test) { return test.param.name; });

struct StartUpKey {
    const char* name;
    char32_t letter;  // with Ctrl
    int signal;
};

// The console is left in its start-up on purpose: these tests do not wait for the first screen.
class KeyDuringStartUp : public Ending, public testing::WithParamInterface<StartUpKey> {};

// While the library asks the terminal what it is, the terminal is not raw yet: Ctrl-C and
// Ctrl-\ are signals there.
TEST_P(KeyDuringStartUp, EndsWith128PlusTheSignalGivingBackTerminalAndPort) {
    startConsole();
    // The first output shows that the program runs, while the first screen is still to come. The
    // key therefore falls within the start-up.
    ASSERT_TRUE(console->waitForFirstOutput());
    console->press(GetParam().letter, Mod::Ctrl);
    ASSERT_TRUE(console->exitsWith(128 + GetParam().signal));
    expectTerminalGivenBack();
    EXPECT_TRUE(deviceFree(com1.path()));
    expectNextConsoleTalks();
}

INSTANTIATE_TEST_SUITE_P(Ending, KeyDuringStartUp,
                         testing::Values(StartUpKey{"CtrlC", U'c', SIGINT},
                                         StartUpKey{"CtrlBackslash", U'\\', SIGQUIT}),
                         [](const testing::TestParamInfo<StartUpKey>& test) {
                             return test.param.name;
                         });

// Ctrl-S would stop the console's output, and the start with it, until Ctrl-Q.
TEST_F(Ending, CtrlSDuringStartUpDoesNotStopIt) {
    startConsole();
    ASSERT_TRUE(console->waitForFirstOutput());
    console->press(U's', Mod::Ctrl);
    // If the terminal obeyed Ctrl-S, the output would stand still and this wait would run out.
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->press(Key::F6);
    // One press gives two stop bytes at the top level, so the port and the keyboard both work
    // after the Ctrl-S.
    EXPECT_EQ(com1.receive(2, DEFAULT_BOUND), std::string(2, DEV_STOP));
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    expectTerminalGivenBack();
}

TEST_F(Ending, QuitGivesThePortBack) {
    startAtTopLevel();
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    EXPECT_TRUE(deviceFree(com1.path()));
}

// Rows come before columns, in the order that resize takes them.
struct WindowSize {
    const char* name;
    int rows;
    int cols;
};

class AtAnySize : public Ending, public testing::WithParamInterface<WindowSize> {};

// The library's layout never ends on one row; the console must stay idle and keep F6.
TEST_P(AtAnySize, StaysIdleAnswersF6AndDrawsAgainWhenLarge) {
    startAtTopLevel();
    console->resize(GetParam().rows, GetParam().cols);
    // The redraw after the resize costs processor time of its own, so it has to be over before the
    // first reading.
    console->settle();
    const long before = cpuTicks(console->pid());
    console->settle(std::chrono::milliseconds(1000));
    const long used = cpuTicks(console->pid()) - before;
    // The limit is half a second of processor time over a wait of about one second. With 100 ticks
    // a second that is 50: an idle console stays far below it, a busy loop would come to about
    // 100.
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 2)
        << "the console spins at " << GetParam().cols << "x" << GetParam().rows;
    // The stop key is tried while the window is still tiny, where the operator may see nothing of
    // the console.
    console->press(Key::F6);
    EXPECT_EQ(com1.receive(2, DEFAULT_BOUND), std::string(2, DEV_STOP))
        << "at the top level the filter and the dispatcher each send the stop byte";

    // Back at 25 rows the status line belongs on row 24, the last one. Finding it there shows that
    // the small size did not stop the drawing for good.
    console->resize(25, 80);
    EXPECT_TRUE(console->waitUntil("the status line drawn again", [](const Screen& s) {
        return s.rowContains(s.rows() - 1, "F10-Quit");
    }));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
}

// One row and one column each test a single dimension, and one cell tests both together.
INSTANTIATE_TEST_SUITE_P(Ending, AtAnySize,
                         testing::Values(WindowSize{"OneRow", 1, 80}, WindowSize{"OneCell", 1, 1},
                                         WindowSize{"TwoRows", 2, 80},
                                         WindowSize{"OneColumn", 25, 1}),
                         [](const testing::TestParamInfo<WindowSize>& test) {
                             return test.param.name;
                         });

}  // namespace
}  // namespace e2e
