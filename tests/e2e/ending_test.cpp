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
#include <optional>
#include <string>

#include "harness/console_test.h"
#include "harness/file_wait.h"
#include "harness/process_cpu.h"
#include "tests/e2e/unsaved_edit.h"

namespace e2e {
namespace {

// The byte expected on the line after F2. It serves as proof that a freshly started console really
// drives the port.
constexpr char DEV_GO_ZERO = 0x05;
// The byte expected after F6. At the top level it comes twice for one key press, so the tests
// there wait for two of them.
constexpr char DEV_STOP = 0x0B;
// What torvan.cfg must hold after a console was ended by a signal: three lines parted by CR LF,
// with none after the last.
const std::string FRESH_CONFIG = "Serialport:COM1\r\nnew1.dat\r\nnew2.dat";

// The device as a new program finds it: not exclusive, not locked.
testing::AssertionResult deviceFree(const std::string& path) {
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier. On a device left exclusive the open itself fails
    // with EBUSY for an ordinary user, which the next check reports.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return testing::AssertionFailure()
               << "cannot open " << path << ": " << std::strerror(errno);
    int exclusive = 0;
    // A privileged process can open an exclusive terminal all the same, so the mode is asked for
    // as well. If the ioctl fails, the device counts as not exclusive.
    const bool stillExclusive = ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
    // LOCK_NB makes a lock held elsewhere a prompt failure instead of a wait. When the lock is
    // granted, the close below drops it again, so the probe itself leaves the device unlocked for
    // the next console.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    if (stillExclusive) return testing::AssertionFailure() << path << " is still in exclusive mode";
    if (locked) return testing::AssertionFailure() << path << " is still locked";
    return testing::AssertionSuccess();
}

class Ending : public ConsoleTest {
protected:
    // The console starts with the File menu open; Escape closes it, and the wait makes sure later
    // keys reach the top level. A failed ASSERT here returns from this helper alone, not from the
    // test that called it.
    void startAtTopLevel() {
        startConsole();
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::Escape);
        ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    }

    void expectTerminalGivenBack() {
        EXPECT_FALSE(screen().alternateScreen()) << screen().dump();
        EXPECT_TRUE(screen().cursorVisible()) << screen().dump();
        EXPECT_EQ(screen().mouseMode(), MouseMode::None);
        // Cooked, echoing and with flow control, as a new pseudo-terminal starts.
        const termios line = console->lineSettings();
        // Compared with the whole mask, not with zero: if ICANON and ECHO were back but ISIG still
        // off, a plain non-zero test would pass.
        EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(ICANON | ECHO | ISIG));
        EXPECT_TRUE(line.c_iflag & IXON) << "flow control is not given back";
    }

    // A console started after the first one has the line to itself.
    void expectNextConsoleTalks() {
        // The old console goes first, then the bytes it left on the line are taken off, so that
        // the byte received below can only be the new console's. Checks on the first console's
        // screen, output or files belong before this call.
        console.reset();
        com1.receiveWaiting();
        startAtTopLevel();
        EXPECT_FALSE(screen().contains("busy")) << screen().dump();
        console->press(Key::F2);
        EXPECT_EQ(com1.receive(1, DEFAULT_BOUND), std::string(1, DEV_GO_ZERO));
    }

    // The edited table kept aside as a project file, named on standard error; or no such file.
    void expectEditsKeptAside(bool kept) {
        const std::optional<std::string> rescue = workDir.read("new1.dat.save");
        // Worked out before the branch, since both outcomes need it: the message must appear with
        // the rescue file and must be absent without it.
        const bool told = console->output().find(
                              "torvan: the edits not saved to new1.dat are "
                              "kept in new1.dat.save.") != std::string::npos;
        if (!kept) {
            EXPECT_FALSE(rescue) << "a rescue file without edits";
            EXPECT_FALSE(told);
            return;
        }
        ASSERT_TRUE(rescue) << "no rescue file; the folder holds "
                            << testing::PrintToString(workDir.entries());
        // rfind with start 0 can match at the very beginning only, so this is a prefix test: the
        // rescue file must open with the magic line of a project.
        EXPECT_EQ(rescue->rfind("QuendarisTorvan_1\r\n", 0), 0u) << *rescue;
        EXPECT_NE(rescue->find(POSITION_1_AT_100), std::string::npos) << *rescue;
        EXPECT_TRUE(told) << console->output();
    }

    // The device's line settings as the console found them: the port's own are given back.
    testing::AssertionResult lineAsFound(const termios& found) const {
        // Compares the four flag words and the output speed. Control characters and the input
        // speed are not looked at.
        const termios now = com1.lineSettings();
        if (now.c_iflag == found.c_iflag && now.c_oflag == found.c_oflag &&
            now.c_cflag == found.c_cflag && now.c_lflag == found.c_lflag &&
            cfgetospeed(&now) == cfgetospeed(&found))
            return testing::AssertionSuccess();
        // The text is the same for a flag that differs, so two equal speeds in it mean that one of
        // the flag words is the cause.
        return testing::AssertionFailure() << "the line keeps the console's settings, speed "
                                           << cfgetospeed(&now) << " for " << cfgetospeed(&found);
    }

    // Looks at whichever console is current: after expectNextConsoleTalks this is the second
    // console's screen, not that of the one that ended.
    const Screen& screen() const { return console->screen(); }

    // Stored position 1 of a project file at X 100, Y 0.
    static constexpr const char* POSITION_1_AT_100 = "\r\n   100      0  0 0\r\n";
};

// One way of ending by signal. The last field is the expected outcome, true just for SIGTERM and
// SIGHUP with an edit pending.
struct Ended {
    const char* name;
    int signal;
    bool withUnsavedEdit;
    bool editsKeptAside;
};

class BySignal : public Ending, public testing::WithParamInterface<Ended> {};

// A hang-up or the system's request to end keeps an edited table aside; the operator's own
// Ctrl-C or Ctrl-\ and the other signals end as Quit does, without its question.
TEST_P(BySignal, ExitsWith128PlusTheSignalGivingBackTerminalAndPortNeverWritingTheProject) {
    startAtTopLevel();
    if (GetParam().withUnsavedEdit) editFirstPositionAndStayInTheList(*console);
    ASSERT_EQ(kill(console->pid(), GetParam().signal), 0);
    // An ordinary exit with a code is wanted, not death by the signal: SIGTERM is 15, so the code
    // is 143, and SIGINT is 2, so it is 130.
    ASSERT_TRUE(console->exitsWith(128 + GetParam().signal));
    expectTerminalGivenBack();
    EXPECT_TRUE(deviceFree(com1.path()));
    // Nothing was saved in this scenario, so the project file must not exist, even where an edit
    // was pending.
    EXPECT_FALSE(workDir.exists("new1.dat"));
    expectEditsKeptAside(GetParam().editsKeptAside);
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", FRESH_CONFIG));
    expectNextConsoleTalks();
}

INSTANTIATE_TEST_SUITE_P(Ending, BySignal,
                         testing::Values(Ended{"TermAtTheTopLevel", SIGTERM, false, false},
                                         Ended{"IntAtTheTopLevel", SIGINT, false, false},
                                         Ended{"HupAtTheTopLevel", SIGHUP, false, false},
                                         Ended{"QuitAtTheTopLevel", SIGQUIT, false, false},
                                         Ended{"Usr1AtTheTopLevel", SIGUSR1, false, false},
                                         Ended{"Usr2AtTheTopLevel", SIGUSR2, false, false},
                                         Ended{"AlrmAtTheTopLevel", SIGALRM, false, false},
                                         Ended{"QuitInAnEditorWithAnEdit", SIGQUIT, true, false},
                                         Ended{"IntInAnEditorWithAnEdit", SIGINT, true, false},
                                         Ended{"TermInAnEditorWithAnEdit", SIGTERM, true, true},
                                         Ended{"HupInAnEditorWithAnEdit", SIGHUP, true, true}),
                         [](const testing::TestParamInfo<Ended>& test) { return test.param.name; });

// The project saved, then edited again: the signal leaves the saved file as it was.
TEST_F(Ending, TheEditsKeptAsideLeaveTheSavedProjectAsItWas) {
    startAtTopLevel();
    editFirstPositionAndStayInTheList(*console);
    console->press(Key::Escape);
    // The list has to be gone before the menu is clicked, or the click could still meet the
    // editor.
    ASSERT_TRUE(console->waitForTextGone("Pos.X"));
    ASSERT_TRUE(console->clickText("File"));
    ASSERT_TRUE(console->waitForText("Save settings data to file"));
    ASSERT_TRUE(console->clickText("Save settings data to file"));
    ASSERT_TRUE(console->waitForText("Save edited file"));
    console->press(Key::Enter);  // the proposed name, new1.dat
    ASSERT_TRUE(console->waitForTextGone("Save edited file"));
    // Kept for the comparison after the signal. The check below makes sure the first edit really
    // reached the file, as otherwise an unchanged file would prove little.
    const std::optional<std::string> saved = workDir.read("new1.dat");
    ASSERT_TRUE(saved && saved->find(POSITION_1_AT_100) != std::string::npos);

    // This second edit makes the table differ from the saved file again; without it there would be
    // nothing to keep aside.
    editPositionAndStayInTheList(*console, 2, "250");
    // A fatal failure inside the helper returns from the helper only, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(kill(console->pid(), SIGTERM), 0);
    ASSERT_TRUE(console->exitsWith(128 + SIGTERM));
    EXPECT_EQ(workDir.read("new1.dat"), saved);
    const std::optional<std::string> rescue = workDir.read("new1.dat.save");
    ASSERT_TRUE(rescue);
    // Both rows are sought as one string: the rescue must hold the saved position 1 directly
    // followed by the unsaved position 2, so it is the table and not just the latest change.
    EXPECT_NE(rescue->find("\r\n   100      0  0 0\r\n   250      0  0 0\r\n"), std::string::npos)
        << *rescue;
}

// As an ssh link or a terminal window goes: the kernel's SIGHUP, and no terminal left.
TEST_F(Ending, TheTerminalGoingAwayKeepsTheEditsAsideAndGivesThePortBack) {
    // Read before the console opens the port; taken later, it would show the console's own
    // settings and the comparison would mean nothing.
    const termios found = com1.lineSettings();
    startAtTopLevel();
    editFirstPositionAndStayInTheList(*console);
    ASSERT_FALSE(HasFatalFailure());
    console->hangUp();
    const std::optional<ExitStatus> status = console->waitForExit();
    ASSERT_TRUE(status);
    // SIGHUP is 1, so this is an ordinary exit with code 129; a process killed by the hang-up
    // would not match.
    EXPECT_EQ(*status, ExitStatus::exited(128 + SIGHUP));
    EXPECT_TRUE(deviceFree(com1.path()));
    EXPECT_TRUE(lineAsFound(found));
    EXPECT_FALSE(workDir.exists("new1.dat"));
    // Only the file is checked, not the message naming it: with the terminal gone there is nowhere
    // to read that message.
    const std::optional<std::string> rescue = workDir.read("new1.dat.save");
    ASSERT_TRUE(rescue) << testing::PrintToString(workDir.entries());
    EXPECT_NE(rescue->find(POSITION_1_AT_100), std::string::npos) << *rescue;
    expectNextConsoleTalks();
}

// The flag serves twice: it decides whether an edit is made before the fault and whether a rescue
// file is expected after it.
struct Fault {
    const char* name;
    bool withUnsavedEdit;
};

class ByInternalFault : public Ending, public testing::WithParamInterface<Fault> {};

// The fault comes from a library preloaded into the console, as F1 opens the help file:
// inside the editor's own loop when there is an edit.
TEST_P(ByInternalFault, SaysSoGivesBackTerminalAndPortAndKeepsTheEditsAside) {
    workDir.write("torvan.hlp", "");
    const termios found = com1.lineSettings();
    // The start is spelled out here because startAtTopLevel passes neither environment nor
    // arguments; the steps down to the closed menu are the same.
    startConsole({{"LD_PRELOAD", THROWING_OPEN_LIBRARY},
                  {"TORVAN_TEST_THROWING_OPEN", "torvan.hlp"},
                  // The sanitizers' runtime need not come first among preloads.
                  {"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"}},
                 {"--trace", workDir.pathOf("line.trace")});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    if (GetParam().withUnsavedEdit) editFirstPositionAndStayInTheList(*console);
    console->press(Key::F1);
    // The code lies below 128, so this ending cannot be mistaken for one by a signal.
    ASSERT_TRUE(console->exitsWith(70));
    // The text and type of the exception are part of the match, so a different fault that happened
    // to end the console would not pass.
    EXPECT_NE(console->output().find("torvan: internal fault, the console ended: a fault planted "
                                     "by the test (std::logic_error)"),
              std::string::npos)
        << console->output();
    EXPECT_FALSE(console->output().find("terminal cannot be used") != std::string::npos);
    // Text written while the alternate screen was still up would vanish with it, so finding the
    // message here shows the order of the two steps.
    EXPECT_TRUE(screen().contains("torvan: internal fault")) << "told after the screen is back\n"
                                                             << screen().dump();
    expectTerminalGivenBack();
    EXPECT_TRUE(deviceFree(com1.path()));
    EXPECT_TRUE(lineAsFound(found));
    // The trace is the witness for DTR, since the line settings compared above do not include the
    // modem lines.
    const std::optional<std::string> trace = workDir.read("line.trace");
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find("DTR off"), std::string::npos) << *trace;
    EXPECT_FALSE(workDir.exists("new1.dat"));
    expectEditsKeptAside(GetParam().withUnsavedEdit);
    expectNextConsoleTalks();
}

INSTANTIATE_TEST_SUITE_P(Ending, ByInternalFault,
                         testing::Values(Fault{"InAnEditorWithAnEdit", true},
                                         Fault{"AtTheTopLevelWithoutEdits", false}),
                         [](const testing::TestParamInfo<Fault>& test) { return test.param.name; });

struct StartUpKey {
    const char* name;
    char32_t letter;  // with Ctrl
    int signal;
};

class KeyDuringStartUp : public Ending, public testing::WithParamInterface<StartUpKey> {};

// While the library asks the terminal what it is, the terminal is not raw yet: Ctrl-C and
// Ctrl-\ are signals there.
TEST_P(KeyDuringStartUp, EndsWith128PlusTheSignalGivingBackTerminalAndPort) {
    startConsole();
    ASSERT_TRUE(console->waitForFirstOutput());
    // The key must arrive before the first screen is up, hence the wait for the first output only.
    // The terminal turns it into SIGINT or SIGQUIT, giving the codes 130 and 131.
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
    // Ctrl-Q is never sent, so output that had been stopped would stay so and this wait would run
    // out.
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));
    console->press(Key::F6);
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
    // Lets the redraw after the resize finish first, so that its processor time is not counted as
    // spinning.
    console->settle();
    const long before = cpuTicks(console->pid());
    console->settle(std::chrono::milliseconds(1000));
    const long used = cpuTicks(console->pid()) - before;
    // The bound is half a second of processor time, whatever the tick rate: at 100 ticks a second
    // it is 50, while a loop that never sleeps would use about 100 in one second.
    EXPECT_LT(used, sysconf(_SC_CLK_TCK) / 2)
        << "the console spins at " << GetParam().cols << "x" << GetParam().rows;
    // Pressed while the window is still tiny. A one-cell screen can show no answer, so the port is
    // the witness.
    console->press(Key::F6);
    EXPECT_EQ(com1.receive(2, DEFAULT_BOUND), std::string(2, DEV_STOP))
        << "at the top level the filter and the dispatcher each send the stop byte";

    console->resize(25, 80);
    // An EXPECT, so that the console is still asked to quit when the redraw fails.
    EXPECT_TRUE(console->waitUntil("the status line drawn again", [](const Screen& s) {
        return s.rowContains(s.rows() - 1, "F10-Quit");
    }));
    console->press(Key::F10);
    EXPECT_TRUE(console->exitsWith(0));
}

// One row and one column are tried apart and together, with two rows as the neighbouring case just
// above the smallest height.
INSTANTIATE_TEST_SUITE_P(Ending, AtAnySize,
                         testing::Values(WindowSize{"OneRow", 1, 80}, WindowSize{"OneCell", 1, 1},
                                         WindowSize{"TwoRows", 2, 80},
                                         WindowSize{"OneColumn", 25, 1}),
                         [](const testing::TestParamInfo<WindowSize>& test) {
                             return test.param.name;
                         });

}  // namespace
}  // namespace e2e
