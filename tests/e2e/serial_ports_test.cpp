// The choice of COM port, its record in torvan.cfg, and the one-byte commands.
#include <termios.h>

#include <optional>
#include <string>

#include "harness/file_wait.h"
#include "tests/e2e/controller_console.h"

namespace e2e {
namespace {

// Rows and columns count from zero, as the positions that find() returns do, so this is the 23rd
// row of the screen.
constexpr int LABEL_ROW = 22;
// What the console writes when it starts without a torvan.cfg: CRLF between the three entries and
// none after the last. Tests compare the text with the file, so a trailing line end would matter.
const std::string kFreshConfig = "Serialport:COM1\r\nnew1.dat\r\nnew2.dat";

// Reads four cells from column 74, just enough for "COM2". The label has no space, while the
// dialog writes "COM 2", so the two spellings cannot be mistaken for each other in a search.
std::string portLabel(const Screen& screen) { return screen.textAt(LABEL_ROW, 74, 4); }

class TwoPorts : public ControllerConsoleTest {
protected:
    void SetUp() override {
        // The base set-up runs first; the console itself is started later by each test, which
        // leaves room to write a torvan.cfg beforehand.
        ControllerConsoleTest::SetUp();
        second = startController();
    }
    // The second virtual controller becomes COM2 through the environment, and this second port is
    // what makes the console ask for a choice.
    void startWithBoth() { startConsole({{"TORVAN_COM2", second->slavePath()}}); }

    // The radio mark left of a port in the Serialport dialog.
    testing::AssertionResult portMarked(const std::string& port) {
        // Polls the screen until the mark shows, since a key press is drawn some time later. With
        // "COM 2" found at column 10, cells 6 to 8 must read "(•)" and cell 9 is the gap. While
        // the port is not on the screen the condition is simply false and the wait goes on.
        return console->waitUntil(port + " marked", [port](const Screen& s) {
            const auto at = s.find(port);
            return at && s.textAt(at->row, at->col - 4, 3) == "(•)";
        });
    }

    std::unique_ptr<sim::VirtualController> second;
};

TEST_F(TwoPorts, FirstStartWritesTheConfigurationBeforeAskingForThePort) {
    startWithBoth();
    ASSERT_TRUE(console->waitForText("Serialport"));
    EXPECT_TRUE(screen().contains("COM 1")) << screen().dump();
    EXPECT_TRUE(screen().contains("COM 2")) << screen().dump();
    EXPECT_FALSE(screen().contains("COM 3")) << "only as many items show as there are ports\n"
                                             << screen().dump();
    // No key has been pressed yet, so the file must come from the start itself and not from
    // accepting the dialog.
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", kFreshConfig));
}

TEST_F(TwoPorts, ChoosingCom2StoresItShowsItAndTalksToIt) {
    startWithBoth();
    ASSERT_TRUE(console->waitForText("Serialport"));
    // The choice begins on COM 1, so one Down reaches COM 2 before Enter accepts it.
    console->press(Key::Down);
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM2\r\nnew1.dat\r\nnew2.dat"));
    EXPECT_EQ(portLabel(screen()), "COM2") << screen().dump();

    console->press(Key::F2);
    ASSERT_TRUE(second->waitForBytes(1, 10000));
    // The wait above ends at the first byte; this pause gives a surplus byte time to arrive, so
    // that the exact comparisons below can catch it on either line.
    console->settle(std::chrono::milliseconds(300));
    EXPECT_EQ(valuesOf(second->receivedBytes()), Bytes{0x05});
    EXPECT_EQ(received(), Bytes{});
}

TEST_F(TwoPorts, TheArrowsStayOnThePortsTheMachineHas) {
    startWithBoth();
    ASSERT_TRUE(console->waitForText("Serialport"));
    console->press(Key::Up);  // round from COM 1 to the last port shown, not to COM 4
    ASSERT_TRUE(portMarked("COM 2"));
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM2\r\nnew1.dat\r\nnew2.dat"));
    // The first screen comes with a box open over it; it has to be gone before the menu can be
    // used.
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));

    chooseMenuItem("Config", "Select serial port");
    ASSERT_TRUE(portMarked("COM 2"));
    console->press(Key::Down);  // round from COM 2 to COM 1, not to COM 3
    ASSERT_TRUE(portMarked("COM 1"));
    // The arrow has already moved the mark, so the space leaves it on COM 1 and Enter stores that
    // port.
    console->press(' ');
    console->press(Key::Enter);
    ASSERT_TRUE(console->waitForTextGone("Ports:"));
    EXPECT_TRUE(
        fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\nnew1.dat\r\nnew2.dat"));
    EXPECT_EQ(portLabel(screen()), "COM1") << screen().dump();
}

TEST_F(TwoPorts, EscKeepsThePortYetRewritesTheConfiguration) {
    // Names and port in a layout of their own: a rewrite puts them back in the program's.
    workDir.write("torvan.cfg", "Serialport:COM2   a.dat\tb.dat\n");
    startWithBoth();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_EQ(portLabel(screen()), "COM2") << "an existing configuration is taken without asking";
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Save settings data to file"));

    chooseMenuItem("Config", "Select serial port");
    ASSERT_TRUE(console->waitForText("Ports:"));
    console->press(Key::Escape);
    ASSERT_TRUE(console->waitForTextGone("Ports:"));
    // The port and both names are unchanged, but the spaces, the tab and the final newline have
    // given way to CRLF separators. That change of layout is what proves a rewrite took place.
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM2\r\na.dat\r\nb.dat"));
    EXPECT_EQ(portLabel(screen()), "COM2") << screen().dump();
}

TEST_F(TwoPorts, APortTheMachineDoesNotHaveFallsBackToCom1WithoutAsking) {
    workDir.write("torvan.cfg", "Serialport:COM4\r\nx.dat\r\ny.dat");
    startWithBoth();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    // The label shows the port in use, while the file goes on naming COM4: the fallback holds for
    // the running console and is not stored.
    EXPECT_EQ(portLabel(screen()), "COM1") << screen().dump();
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM4\r\nx.dat\r\ny.dat"))
        << "not rewritten";
}

// Without TORVAN_COM2 there is a single port and nothing to choose, yet the configuration is still
// written.
TEST_F(ControllerConsoleTest, OnePortStartsOnCom1WithoutTheDialog) {
    startConsole();
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    EXPECT_FALSE(screen().contains("Serialport")) << screen().dump();
    EXPECT_EQ(portLabel(screen()), "COM1");
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", kFreshConfig));
}

TEST_F(ControllerConsoleTest, GoPositionZeroSendsOneByte) {
    startAtTopLevel();
    console->press(Key::F2);
    EXPECT_TRUE(receivedExactly({0x05}));
}

TEST_F(ControllerConsoleTest, StopAtTheTopLevelSendsTwoStopBytes) {
    startAtTopLevel();
    console->press(Key::F6);
    // One byte comes from the key filter and one from the dispatcher; inside a dialog only a
    // single one goes out.
    EXPECT_TRUE(receivedExactly({0x0B, 0x0B}));
}

TEST_F(ControllerConsoleTest, StopFromTheMenuSendsTwoStopBytes) {
    startAtTopLevel();
    chooseMenuItem("Step motor control", "Stop move");
    EXPECT_TRUE(receivedExactly({0x0B, 0x0B}));
}

TEST_F(ControllerConsoleTest, StopInsideADialogSendsOneStopByteAndLeavesItOpen) {
    startAtTopLevel();
    chooseMenuItem("Config", "Motor control setup");
    ASSERT_TRUE(console->waitForText("Step speed:"));
    console->press(Key::F6);
    EXPECT_TRUE(receivedExactly({0x0B}));
    EXPECT_TRUE(screen().contains("Step speed:")) << screen().dump();
}

TEST_F(ControllerConsoleTest, ASecondConsoleOnTheSameDeviceIsToldItIsBusyAndSendsNothing) {
    startAtTopLevel();
    // The second console gets a directory of its own, so the two do not share a torvan.cfg. Being
    // declared before the session, it also outlives it.
    TempDir otherDir;
    LaunchOptions launch{consoleProgram(TORVAN_BIN),
                         {},
                         otherDir.path(),
                         {{"TORVAN_COM1", controller->slavePath()}}};
    TerminalSession other(launch);
    ASSERT_TRUE(other.waitForText("busy"));
    EXPECT_TRUE(other.screen().contains(controller->slavePath())) << other.screen().dump();
    other.press(Key::Enter);
    // A busy port does not end the program: Enter dismisses the message and the console goes on
    // without a line, so its F2 must reach nobody.
    ASSERT_TRUE(other.waitUntil("the first screen", firstScreenDrawn));
    other.press(Key::F2);
    other.settle(std::chrono::milliseconds(500));
    EXPECT_EQ(received(), Bytes{});

    console->press(Key::F2);  // the first console keeps the line
    EXPECT_TRUE(receivedExactly({0x05}));
    other.press(Key::F10);
    // The line settings are read only after this exit, because a console that restored settings on
    // leaving would disturb them at that moment.
    EXPECT_TRUE(other.exitsWith(0));

    // The refused console gave back nothing it had never taken: the line is the first one's.
    const std::optional<termios> line = controller->lineSettings();
    ASSERT_TRUE(line);
    // The settings the first console made must still stand: 9600 baud, eight data bits and no
    // line-by-line input.
    EXPECT_EQ(cfgetospeed(&*line), B9600);
    EXPECT_EQ(line->c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line->c_lflag & ICANON, 0u);
}

TEST_F(ControllerConsoleTest, SelectingThePortWithOnePortTakesCom1AndRewritesTheConfiguration) {
    // Spaces separate the entries here, so the CRLF layout expected at the end can only come from
    // a rewrite, even though the port stays COM1.
    workDir.write("torvan.cfg", "Serialport:COM1 a.dat b.dat");
    startAtTopLevel();
    chooseMenuItem("Config", "Select serial port");
    // An absent dialog cannot be waited for, so the screen gets time to show one before the check.
    console->settle(std::chrono::milliseconds(300));
    EXPECT_FALSE(screen().contains("Serialport")) << "no dialog for one port\n" << screen().dump();
    EXPECT_TRUE(fileHolds(*console, workDir, "torvan.cfg", "Serialport:COM1\r\na.dat\r\nb.dat"));
}

TEST_F(ControllerConsoleTest, TheTraceRecordsEveryFrameOnRequestAndNothingOtherwise) {
    startConsole({}, {"--trace", workDir.pathOf("line.trace")});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::F2);
    ASSERT_TRUE(controller->waitForBytes(1, 10000));
    console->press(Key::F10);
    // The trace is read after the program has ended, when everything it writes is in the file.
    ASSERT_TRUE(console->exitsWith(0));
    const auto trace = workDir.read("line.trace");
    ASSERT_TRUE(trace);
    // The F2 command as the trace spells it: its name, then the byte 0x05 in hexadecimal.
    EXPECT_NE(trace->find("  TX GO_ZERO  | 05\n"), std::string::npos) << *trace;
    EXPECT_NE(trace->find(controller->slavePath()), std::string::npos) << "the device opened\n"
                                                                       << *trace;
    // Without torvan.cfg the port is chosen and then set up: still one open.
    EXPECT_EQ(trace->find("open COM1 "), trace->rfind("open COM1 ")) << *trace;
}

TEST_F(ControllerConsoleTest, TheTraceOptionWinsOverTheEnvironment) {
    // Both ways of asking for a trace are given at once, with different file names, so the file
    // that appears tells which one won.
    startConsole({{"TORVAN_TRACE", workDir.pathOf("standing.trace")}},
                 {"--trace", workDir.pathOf("this-run.trace")});
    ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
    console->press(Key::F2);
    ASSERT_TRUE(controller->waitForBytes(1, 10000));
    console->press(Key::F10);
    ASSERT_TRUE(console->exitsWith(0));
    const auto trace = workDir.read("this-run.trace");
    ASSERT_TRUE(trace);
    EXPECT_NE(trace->find("  TX GO_ZERO  | 05\n"), std::string::npos) << *trace;
    EXPECT_FALSE(workDir.read("standing.trace")) << "the environment's file is not even opened";
}

// The console's own terminal as COM1 would carry the traffic onto the screen and take the
// operator's keys for replies; it is refused with the reason, as a busy device is.
TEST_F(ControllerConsoleTest, TheConsolesOwnTerminalIsRefusedAsTheLine) {
    // Three names that all lead to the terminal the console runs on. Each round starts a new
    // console and sees it exit before the next.
    for (const std::string own : {"/dev/tty", "/dev/stdin", "/dev/stdout"}) {
        SCOPED_TRACE(own);
        startConsole({{"TORVAN_COM1", own}});
        ASSERT_TRUE(console->waitForText("Serial port error"));
        EXPECT_TRUE(screen().contains("COM1 " + own + ": the console's own terminal"))
            << screen().dump();
        console->press(Key::Enter);
        ASSERT_TRUE(console->waitUntil("the first screen", firstScreenDrawn));
        console->press(Key::F10);
        EXPECT_TRUE(console->exitsWith(0));
    }
}

TEST_F(ControllerConsoleTest, ATraceToStandardErrorOnTheTerminalIsRefused) {
    startConsole({}, {"--trace", "/dev/stderr"});
    ASSERT_TRUE(console->waitForText("standard error is a terminal"));
    EXPECT_TRUE(screen().contains("torvan: cannot write the trace file /dev/stderr"))
        << screen().dump();
    // The program ends by itself with status 2, without a key press and before any byte goes to
    // the controller.
    EXPECT_TRUE(console->exitsWith(2));
    EXPECT_EQ(received(), Bytes{});
}

TEST_F(ControllerConsoleTest, HelpNamesTheDeviceOfEachPort) {
    startConsole({}, {"--help"});
    // The spaces around the name match the port's own entry and not the variable TORVAN_COM1,
    // which is looked for separately.
    ASSERT_TRUE(console->waitForText("  COM1  "));
    EXPECT_TRUE(console->exitsWith(0));
    const auto com1 = screen().find("  COM1  ");
    ASSERT_TRUE(com1);
    // The device must stand on the same row as its port; finding the path elsewhere on the screen
    // would not do.
    EXPECT_TRUE(screen().rowContains(com1->row, controller->slavePath())) << screen().dump();
    EXPECT_TRUE(screen().contains("TORVAN_COM1")) << screen().dump();
}

}  // namespace
}  // namespace e2e
