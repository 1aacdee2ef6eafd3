/*
 * Drives ControllerLink over a pseudo-terminal and checks its bytes, time-outs, line settings,
 * port switching, recovery after an unplug and trace. Most tests use the DriverOnPty fixture,
 * which opens COM1 and leaves the peer's end to the test. The others build their own link, because
 * they need no device, a path that can be repointed, or a scripted peer. A port goes into use in
 * three steps: install the table, set portIndex and call setPort, then call initUart, which opens
 * the device. Traces are stopped before their file is read.
 */
#include "tests/serial/driver_fixture.h"

#include "os/clock.h"
#include "os/serial_device.h"
#include "os/wire.h"
#include "serial/trace.h"
#include "sim/device_link.h"
#include "tests/serial/scripted_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

using os::MonotonicClock;

double msSince(MonotonicClock::time_point start) {
    return std::chrono::duration<double, std::milli>(MonotonicClock::now() - start).count();
}

// What the peer got within a generous bound, once count bytes are there.
std::vector<uint8_t> peerReceives(const sim::PseudoTerminal& peer, size_t count) {
    std::vector<uint8_t> bytes;
    // One deadline covers all the reads, so a peer that gets a byte now and then cannot stretch
    // the wait. Fewer bytes than asked for are returned as they are.
    const auto deadline = MonotonicClock::now() + std::chrono::seconds(5);
    while (bytes.size() < count && MonotonicClock::now() < deadline) {
        pollfd p{peer.master(), POLLIN, 0};
        if (poll(&p, 1, os::msUntil(deadline)) <= 0) break;
        uint8_t chunk[64];
        const ssize_t n = read(peer.master(), chunk, sizeof chunk);
        if (n > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

TEST_F(DriverOnPty, ReceivesEveryByteValueAsItselfWithoutWaiting) {
    // 0 and 255 are the values most easily mistaken for an end or an error mark, so they must come
    // back as themselves and not as RECV_TIMEOUT.
    for (const uint8_t value : {uint8_t{0}, uint8_t{255}, uint8_t{55}, uint8_t{1}}) {
        peerSends({value});
        const auto start = MonotonicClock::now();
        EXPECT_EQ(link.recvByte(), value);
        EXPECT_LT(msSince(start), 1000) << "a waiting byte must not wait for the time-out";
    }
}

TEST_F(DriverOnPty, SilentLineTimesOutAfterAboutFourSeconds) {
    const auto start = MonotonicClock::now();
    EXPECT_EQ(link.recvByte(), RECV_TIMEOUT);
    const double waited = msSince(start);
    // The lower bound sits just under the 4 s of the time-out; the upper one is wide so that a
    // busy machine does not fail the test.
    EXPECT_GE(waited, 3900);
    EXPECT_LT(waited, 10000);
    EXPECT_EQ(link.linkProblem().detail, "") << "a silent controller is not a broken link";
    // Silence is kept apart from a broken link: linkProblem stays empty while exchangeProblem
    // names the wait and the device.
    EXPECT_EQ(link.exchangeProblem().detail,
              "no reply to what was sent in 4 s on COM1 = " + peer.slavePath());
}

TEST_F(DriverOnPty, FlushDiscardsWhatWaitsAndDoesNotWait) {
    peerSends({0x41, 0x42, 0x43});
    ASSERT_EQ(link.recvByte(), 0x41);  // so the rest is waiting too
    const auto start = MonotonicClock::now();
    link.flushInput();
    EXPECT_LT(msSince(start), 500);
    peerSends({0x44});
    // Had the flush left anything, 0x42 would be read here first.
    EXPECT_EQ(link.recvByte(), 0x44);

    const auto emptyStart = MonotonicClock::now();
    // Flushing an empty line is the case where a flush that reads until something comes would
    // hang.
    link.flushInput();
    EXPECT_LT(msSince(emptyStart), 500);
}

TEST_F(DriverOnPty, SendsTheLowEightBits) {
    // 0x0113 goes out as 0x13; the bits above the low eight are dropped.
    link.sendByte(0x0113);
    link.sendByte(0x00FF);
    EXPECT_EQ(peerReceives(peer, 2), (std::vector<uint8_t>{0x13, 0xFF}));
}

TEST_F(DriverOnPty, LineIsRaw9600EightNOne) {
    termios t{};
    ASSERT_EQ(tcgetattr(peer.slave(), &t), 0);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // No parity, one stop bit and no hardware flow control.
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // With IXON a received 0x11 or 0x13 would be taken for flow control, ICRNL would turn 0x0D
    // into 0x0A, and ISTRIP would clear the top bit.
    EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    // Canonical mode would hold bytes back until a line end, ECHO would send replies back to the
    // controller, and ISIG could turn a byte such as 0x03 into a signal.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // With both at 0 a read returns at once with whatever is there, so the waiting has to be timed
    // outside the read.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST_F(DriverOnPty, DropDtrKeepsTheLineSettingsAndTheLink) {
    link.dropDtr();
    termios t{};
    ASSERT_EQ(tcgetattr(peer.slave(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // A byte still gets through, so dropping DTR has not closed the device.
    peerSends({0x37});
    EXPECT_EQ(link.recvByte(), 0x37);
    EXPECT_EQ(link.linkProblem().detail, "");
}

TEST_F(DriverOnPty, SecondOpenIsRefusedAsBusyAndTheFirstKeepsWorking) {
    os::SerialDevice second;
    EXPECT_EQ(second.open(peer.slavePath()).detail, "busy (another program holds it)");

    // Traffic both ways shows that the refused open left the line of the first one alone.
    link.sendByte(0x05);
    EXPECT_EQ(peerReceives(peer, 1), std::vector<uint8_t>{0x05});
    peerSends({0x37});
    EXPECT_EQ(link.recvByte(), 0x37);
}

TEST_F(DriverOnPty, DeviceHeldElsewhereIsReportedAsBusy) {
    // The link has to let go first, or the other device could not be opened.
    link.closeUart();
    os::SerialDevice other;
    ASSERT_TRUE(other.open(peer.slavePath()).ok());
    link.initUart();
    EXPECT_EQ(link.linkProblem().detail,
              "COM1 " + peer.slavePath() + ": busy (another program holds it)");
    const auto start = MonotonicClock::now();
    // The result is the same as for a silent controller; only the time taken and linkProblem tell
    // the two apart.
    EXPECT_EQ(link.recvByte(), RECV_TIMEOUT);
    EXPECT_LT(msSince(start), 500) << "nothing to wait for without a device";
}

TEST_F(DriverOnPty, SetPortRenamesTheLabelButOnlyInitUartSwitchesTheDevice) {
    sim::PseudoTerminal second;
    ASSERT_TRUE(second.open());
    useTable(link, {peer.slavePath(), second.slavePath()});
    std::vector<std::string> labels;
    link.setPortLabelSink([&](const std::string& label) { labels.push_back(label); });

    link.portIndex = 1;
    link.setPort();
    EXPECT_EQ(labels, std::vector<std::string>{"COM2"});
    // The table and the index already point at COM2, yet the byte goes to COM1, because the device
    // opened earlier stays in use until initUart.
    link.sendByte(0x0B);
    EXPECT_EQ(peerReceives(peer, 1), std::vector<uint8_t>{0x0B});

    link.initUart();
    link.sendByte(0x0C);
    EXPECT_EQ(peerReceives(second, 1), std::vector<uint8_t>{0x0C});
    // The sink refers to the local labels, while the link belongs to the fixture and outlives
    // them.
    link.setPortLabelSink(nullptr);
}

TEST(DriverWithoutDevice, AbsentPortFailsAtOnceWithItsName) {
    ControllerLink link;
    useTable(link, {"", "", ""});
    // Index 2 is COM3, whose empty entry leaves the port absent.
    selectPort(link, 2);
    EXPECT_EQ(link.linkProblem().detail, "COM3: no serial device for this port");
    const auto start = MonotonicClock::now();
    link.sendByte(0x05);
    link.flushInput();
    EXPECT_EQ(link.recvByte(), RECV_TIMEOUT);
    EXPECT_LT(msSince(start), 500);
}

TEST(DriverUnplug, VanishedDeviceIsNoticedAndReopenedWhenBack) {
    ControllerLink link;
    TempDir dir;
    ASSERT_EQ(link.trace.start(dir.pathOf("trace")).detail, "");
    sim::PseudoTerminal peer;
    ASSERT_TRUE(peer.open());
    // A name that stays the same while the pseudo-terminal behind it changes, as a device path
    // does when an adapter is plugged in again.
    const std::string node = dir.pathOf("controller");
    ASSERT_EQ(sim::pointLink(node, peer.slavePath()), "");
    useTable(link, {node});
    selectPort(link, 0);
    ASSERT_EQ(link.linkProblem().detail, "");

    peer.close();
    // An unplugged adapter's node goes away. The link is pointed at nothing, since a freed
    // pseudo-terminal number is soon another test's.
    ASSERT_EQ(sim::pointLink(node, dir.pathOf("unplugged")), "");
    const auto start = MonotonicClock::now();
    EXPECT_EQ(link.recvByte(), RECV_TIMEOUT);
    EXPECT_LT(msSince(start), 2000) << "an unplugged device must not cost the full time-out";
    EXPECT_EQ(link.linkProblem().detail.rfind("COM1 " + node + ": device vanished", 0), 0u)
        << link.linkProblem().detail;

    // While it is gone, a burst of exchanges tries the device once, not once each.
    for (int i = 0; i < 20; ++i) link.flushInput();
    // The text has changed from "device vanished" to "no such device", which shows that the
    // flushes did try to open it again.
    EXPECT_EQ(link.linkProblem().detail, "COM1 " + node + ": no such device");

    ASSERT_TRUE(peer.open());
    // The reopened pseudo-terminal may have another number, so the link is pointed at its new
    // path.
    ASSERT_EQ(sim::pointLink(node, peer.slavePath()), "");
    os::delayMs(300);  // past the pause between attempts
    // No initUart here: sending is enough to make the link open the device again.
    link.sendByte(0x42);
    EXPECT_EQ(link.linkProblem().detail, "");
    EXPECT_EQ(peerReceives(peer, 1), std::vector<uint8_t>{0x42});
    link.closeUart();
    link.trace.stop();

    const std::string trace = dir.read("trace").value_or("");
    size_t failedOpens = 0;
    for (size_t at = trace.find("open failed"); at != std::string::npos;
         at = trace.find("open failed", at + 1)) {
        ++failedOpens;
    }
    // Twenty flushes leave a single failed open in the trace, so the attempts are spaced out and
    // not made once per call.
    EXPECT_EQ(failedOpens, 1u) << trace;
    EXPECT_NE(trace.find("device vanished"), std::string::npos) << trace;
    EXPECT_NE(trace.find("TX UNKNOWN  | 42\n"), std::string::npos) << trace;
}

// One line per frame, with its name, what came back and after how long, and its bytes;
// the device's events in between.
TEST(DriverTrace, RecordsFramesWithTheirRepliesAndTheDeviceEvents) {
    ControllerLink link;
    TempDir dir;
    ASSERT_EQ(link.trace.start(dir.pathOf("trace")).detail, "");
    // The steps match the frames below: command, six settings bytes, a jog without a reply, a
    // five-byte move, and a last command left unanswered.
    ScriptedPeer peer(
        std::vector<ScriptStep>{{1, {0x37}}, {6, {0x6E}}, {1, {}}, {5, {0x37}}, {1, {}}});
    useTable(link, {peer.path()});
    selectPort(link, 0);
    selectPort(link, 0);  // the line set again is no new open
    link.sendByte(DEV_SETTINGS);
    EXPECT_EQ(link.recvByte(), 0x37);
    // Traced as speed 10 from 00 0A, mode 0x11, 400 steps per turn from 02, and pwm 5/3.
    const uint8_t settings[] = {0x00, 0x0A, 0x11, 0x02, 0x05, 0x03};
    link.sendBytes(settings, sizeof settings);
    EXPECT_EQ(link.recvByte(), 0x6E);
    // Nothing is received before the next frame, so the trace line for this one has no RX part.
    link.sendByte(DEV_JOG_X_PLUS);
    const uint8_t move[] = {0x41, 0x00, 0x64, 0x00, 0x00};
    link.sendBytes(move, sizeof move);
    EXPECT_EQ(link.recvByte(), 0x37);
    link.sendByte(DEV_SETTINGS);
    EXPECT_EQ(link.recvByte(), RECV_TIMEOUT);
    link.dropDtr();
    link.closeUart();
    link.trace.stop();
    peer.finish();

    const std::vector<std::string> lines = traceLines(dir.read("trace").value_or(""));
    // The header, one open, five frames, the DTR line and the close make nine. An ASSERT, since
    // the checks below index into the lines.
    ASSERT_EQ(lines.size(), 9u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0].rfind("# serial trace started ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1],
              "T  open COM1 " + peer.path() + ": 9600 8N1, no modem lines, no low-latency setting");
    EXPECT_EQ(lines[2], "T  TX SETTINGS  RX 0x37 after D ms  | 13");
    EXPECT_EQ(lines[3],
              "T  TX SETTINGS_DATA speed 10 mode 0x11 (repeat different-time) steps/turn 400 "
              "pwm 5/3  RX 0x6E after D ms  | 00 0A 11 02 05 03");
    EXPECT_EQ(lines[4], "T  TX JOG_X+  | 03");
    EXPECT_EQ(lines[5], "T  TX MOVE_REL X+ 100 0  RX 0x37 after D ms  | 41 00 64 00 00");
    EXPECT_EQ(lines[6], "T  TX SETTINGS  RX timeout after D ms  | 13");
    EXPECT_EQ(lines[7], "T  DTR off, RTS off (no modem lines)");
    EXPECT_EQ(lines[8], "T  close COM1 " + peer.path());
}

// What could not be sent is named with the reason, what was thrown away unread as stale.
TEST_F(DriverOnPty, TraceNamesWhatWasDroppedOrDiscarded) {
    TempDir dir;
    ASSERT_EQ(link.trace.start(dir.pathOf("trace")).detail, "");
    peerSends({0x40, 0x41, 0xA2});
    ASSERT_EQ(link.recvByte(), 0x40);  // so the rest is waiting too
    link.flushInput();
    // Gives the link a COM2 without a device, so the next frame has nowhere to go and must be
    // traced as dropped.
    useTable(link, {peer.slavePath(), ""});
    selectPort(link, 1);
    const uint8_t frame[] = {0x05, 0xFF};
    link.sendBytes(frame, sizeof frame);
    link.trace.stop();

    const std::string trace = dir.read("trace").value_or("");
    // Searches for parts of lines, because each line also holds times that differ from run to run.
    for (const char* line :
         {"  RX 0x40 after ", "  RX discarded, stale  | 41 A2\n",
          "  TX DATA 2 bytes  dropped: COM2: no serial device for this port  | 05 FF\n"})
        EXPECT_NE(trace.find(line), std::string::npos) << line << "missing in\n" << trace;
}

TEST(DriverTrace, WritesNothingUnlessAskedAndSaysWhyItCannot) {
    Trace trace;
    TempDir dir;
    EXPECT_EQ(
        trace.start(dir.pathOf("missing/trace")).detail.rfind("cannot write the trace file ", 0),
        0u);
    unsetenv("TORVAN_TRACE");
    // Without the variable no trace is started, and that counts as success, not as a problem to
    // report.
    EXPECT_EQ(trace.startFromEnvironment().detail, "");
    setenv("TORVAN_TRACE", dir.pathOf("env-trace").c_str(), 1);
    EXPECT_EQ(trace.startFromEnvironment().detail, "");
    // The environment is shared by the whole process, so the variable must not stay set for later
    // tests.
    unsetenv("TORVAN_TRACE");
    trace.event("marker");
    trace.stop();
    EXPECT_NE(dir.read("env-trace").value_or("").find("marker"), std::string::npos);
}

}  // namespace
