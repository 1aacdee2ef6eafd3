/*
 * Runs sendStepTable against a simulated controller and checks what the operator sees, which bytes
 * reach the device and how long the exchange takes. One OperatorView serves both as the installed
 * exchange reporter and as the WAIT indicator passed to the call, so box changes and messages land
 * in a single ordered list. The expected bytes come from tableImage applied to the same table and
 * mode, so these tests judge the exchange and not the layout. A controller has to be started
 * before its path is given to the link, and the port is selected before anything is sent.
 */
#include "serial/table_download.h"

#include "os/clock.h"
#include "os/wire.h"
#include "serial/exchange_reporter.h"
#include "serial/table_image.h"
#include "sim/virtual_controller.h"
#include "tests/serial/driver_fixture.h"
#include "tests/serial/scripted_peer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Events = std::vector<std::string>;

// The refused command shows exactly these two lines. Silence or a missing device adds a third line
// with the cause, so the longer expectations are built from this one.
const std::string twoLineError = "error: Communication error !\nCheck the connect !";

// What the operator would see, in order: the WAIT box and the message boxes.
struct OperatorView : ExchangeReporter, WaitIndicator {
    void error(const std::string& lines) override { events.push_back("error: " + lines); }
    void confirmation(const std::string& lines) override {
        events.push_back("confirmation: " + lines);
    }
    void show() override { events.push_back("WAIT shown"); }
    void remove() override { events.push_back("WAIT removed"); }
    Events events;
};

// Distinct values in every field the download sends, and in some it must not.
std::unique_ptr<StepTable> sampleTable() {
    auto t = std::make_unique<StepTable>();
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        StepEntry& e = t->entry[i];
        // The position runs over the 16-bit range: entry 500 gets 65500, and entry 501 gets 65631
        // - 65536 = 95. Together with posY, which counts down from 65535, this fills both the high
        // and the low bytes.
        e.posX = (i * 131) % 65536;
        e.posY = 65535 - i;
        e.speedX = int16_t(1 + i % 250);
        e.speedY = int16_t(250 - i % 250);
        // Alternates 256 and 255, whose low bytes are 0x00 and 0xFF, so a sender that failed to
        // cut the value to eight bits would be noticed.
        e.ratioFlag = int16_t(i % 2 ? 255 : 256);
        e.ratioHi = int16_t(i % 256);
        e.ratioLo = int16_t((i * 7) % 256);
        e.outputLine = uint16_t(i % 2);
        // Since 248 is a multiple of 8, the result keeps the remainder 3: the values run 3, 11, 19
        // up to 243 and then start again, which fits one byte.
        e.flags = uint16_t((i * 8 + 3) % 248);
    }
    for (int m = 0; m < MACRO_COUNT; ++m) t->macroLength[m] = int16_t(m * 5 + 1);
    return t;
}

// The complete expected traffic from the host: the command byte, then whole blocks from the start
// of the image. With 101 blocks of 32 bytes that is 1 + 3232 = 3233 bytes, and with 0 blocks it is
// the command alone.
Bytes sentFor(const TableImage& image, int blocks) {
    Bytes sent{DEV_DOWNLOAD};
    sent.insert(sent.end(), image.begin(), image.begin() + blocks * TABLE_BLOCK_SIZE);
    return sent;
}

Bytes valuesOf(const std::vector<sim::ReceivedByte>& received) {
    Bytes values;
    for (const auto& byte : received) values.push_back(byte.value);
    return values;
}

struct DownloadCase {
    const char* name;
    MotionMode mode;
    sim::Misbehaviour misbehaviour;
    Events events;
    int blocksSent;     // 0: only the command went out
    // Not the same as success. With a missing or wrong checksum the download fails although the
    // controller holds all 168 blocks, while a NAK on the last block leaves nothing stored
    // although all 168 were sent.
    bool tableStored;   // the controller holds the whole image
    bool waitsTimeOut;  // a reply the exchange waited for never came
    DownloadOutcome outcome;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of dumping
// the bytes of the struct.
void PrintTo(const DownloadCase& c, std::ostream* out) { *out << c.name; }

// Blocks count from 0 here but from 1 in the operator's message. Silence on block 40 therefore
// means 41 blocks were sent and the error names block 41; a NAK on block 100 means 101 were sent.
sim::Misbehaviour blockAnswer(int block, int answer) {
    sim::Misbehaviour m;
    m.blockAnswers[block] = answer;
    return m;
}

sim::Misbehaviour commandAnswer(int answer) {
    sim::Misbehaviour m;
    m.commandAnswers[DEV_DOWNLOAD] = answer;
    return m;
}

sim::Misbehaviour checksum(sim::Checksum kind) {
    sim::Misbehaviour m;
    m.checksum = kind;
    return m;
}

// The box is gone before the message appears, on success and on failure alike. A command that is
// refused or unanswered never brings the box up, so those cases expect the error alone.
const Events downloadOk = {"WAIT shown", "WAIT removed", "confirmation: Download OK."};
const Events eepromError = {"WAIT shown", "WAIT removed", "error: EEPROM write error !"};
// DEVICE stands for the controller's pseudo-terminal.
const Events block41Unanswered = {
    "WAIT shown", "WAIT removed",
    "error: Communication error !\nno reply to block 41 of 168 in 4 s on COM1 = "
    "DEVICE"};
const Events checksumError = {"WAIT shown", "WAIT removed", "error: Checksum error !"};
const Events checksumMissing = {
    "WAIT shown", "WAIT removed",
    "error: Checksum error !\nno reply to the checksum in 4 s on COM1 = "
    "DEVICE"};
const std::string commandUnanswered =
    twoLineError + "\nno reply to the download command in 4 s on COM1 = DEVICE";

// The rows copy the event lists and strings defined above. Those are initialised at run time in
// order of definition within this file, so they have to stay above this array.
const DownloadCase downloadCases[] = {
    {"WholeTableSameTime", SameTime, {}, downloadOk, 168, true, false, DownloadOutcome::Confirmed},
    {"WholeTableDifferentTime",
     DifferentTime,
     {},
     downloadOk,
     168,
     true,
     false,
     DownloadOutcome::Confirmed},
    {"ZeroToABlockIsAcceptance", SameTime, blockAnswer(7, 0x00), downloadOk, 168, true, false,
     DownloadOutcome::Confirmed},
    {"NakOnBlock100EndsThere", DifferentTime, blockAnswer(100, DEV_NAK), eepromError, 101, false,
     false, DownloadOutcome::BlockRefused},
    {"NakOnTheLastBlock", SameTime, blockAnswer(167, DEV_NAK), eepromError, 168, false, false,
     DownloadOutcome::BlockRefused},
    {"SilenceAfterABlock", SameTime, blockAnswer(40, sim::ANSWER_NONE), block41Unanswered, 41,
     false, true, DownloadOutcome::BlockUnanswered},
    {"NoChecksum", SameTime, checksum(sim::Checksum::Missing), checksumMissing, 168, true, true,
     DownloadOutcome::ChecksumMissing},
    {"WrongChecksum", DifferentTime, checksum(sim::Checksum::Wrong), checksumError, 168, true,
     false, DownloadOutcome::ChecksumWrong},
    {"NakToTheCommand",
     SameTime,
     commandAnswer(DEV_NAK),
     {twoLineError},
     0,
     false,
     false,
     DownloadOutcome::CommandRefused},
    {"SilenceToTheCommand",
     SameTime,
     commandAnswer(sim::ANSWER_NONE),
     {commandUnanswered},
     0,
     false,
     true,
     DownloadOutcome::CommandRefused},
};

// The line's time is not what these tests look at.
sim::ControllerOptions unpaced(const sim::Misbehaviour& misbehaviour) {
    sim::ControllerOptions options;
    options.pacing = false;
    options.misbehaviour = misbehaviour;
    return options;
}

// The device path takes the first place in the port table, and index 0 is the port that messages
// call COM1. The controller must already be started, because its path is read here.
void useAsCom1(ControllerLink& link, const sim::VirtualController& controller) {
    useTable(link, {controller.slavePath()});
    selectPort(link, 0);
}

// The reporter is a global pointer to a member of the fixture, so TearDown clears it before the
// view is destroyed. Tests written with TEST_F share this fixture but have no parameter, and must
// not call GetParam.
class TableDownload : public ::testing::TestWithParam<DownloadCase> {
protected:
    void SetUp() override { setExchangeReporter(&view); }
    void TearDown() override { setExchangeReporter(nullptr); }
    OperatorView view;
    ControllerLink link;
};

TEST_P(TableDownload, SendsTheBlocksAndReportsOnce) {
    const DownloadCase& c = GetParam();
    sim::VirtualController controller(unpaced(c.misbehaviour));
    ASSERT_TRUE(controller.start()) << controller.failure();
    useAsCom1(link, controller);
    ASSERT_EQ(link.linkProblem().detail, "");

    const auto table = sampleTable();
    // The reference image is built with the mode of the case, because the same table gives
    // different bytes for SameTime and DifferentTime.
    const TableImage image = tableImage(*table, c.mode);
    const auto start = os::MonotonicClock::now();
    const DownloadOutcome outcome = sendStepTable(link, *table, c.mode, view);
    const auto took = os::MonotonicClock::now() - start;

    EXPECT_EQ(outcome, c.outcome);
    // The pseudo-terminal's path is known only at run time, so a copy of the events has it
    // replaced by the fixed word used in the expected texts.
    Events events = view.events;
    for (std::string& event : events)
        if (const size_t at = event.find(controller.slavePath()); at != std::string::npos)
            event.replace(at, controller.slavePath().size(), "DEVICE");
    EXPECT_EQ(events, c.events);
    const Bytes expected = sentFor(image, c.blocksSent);
    // The first wait lets the full count arrive. The second has to time out after 200 ms, which
    // shows that nothing follows, for example no block 101 after a NAK on block 100. The contents
    // are compared only then.
    EXPECT_TRUE(controller.waitForBytes(expected.size(), 10000));
    EXPECT_FALSE(controller.waitForBytes(expected.size() + 1, 200)) << "more went out";
    EXPECT_EQ(valuesOf(controller.receivedBytes()), expected);
    if (c.tableStored) {
        const std::vector<uint8_t> stored = controller.lastTable();
        // Passing both end iterators makes a stored table of another length fail as well, instead
        // of being read past its end.
        EXPECT_TRUE(std::equal(image.begin(), image.end(), stored.begin(), stored.end()));
    } else {
        EXPECT_TRUE(controller.lastTable().empty());
    }
    // recvByte gives up after about four seconds; nothing else takes that long.
    if (c.waitsTimeOut) {
        EXPECT_GE(took, std::chrono::seconds(3));
    } else {
        EXPECT_LT(took, std::chrono::seconds(3));
    }
}

// The case name becomes part of the test name, so GoogleTest requires it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TableDownload, ::testing::ValuesIn(downloadCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The WAIT box's count: once as it goes up, then after every acknowledged block, and
// never after it is down.
struct CountingView : OperatorView {
    void progress(const DownloadProgress& p) override {
        events.push_back("progress");
        counts.push_back(p.blocksDone);
        EXPECT_EQ(p.blocksTotal, TABLE_BLOCK_COUNT);
    }
    std::vector<int> counts;
};

std::vector<int> countsUpTo(int last) {
    std::vector<int> counts;
    for (int done = 0; done <= last; ++done) counts.push_back(done);
    return counts;
}

TEST(DownloadCount, GoesFromNoneToEachAcknowledgedBlockInsideTheWaitBox) {
    const struct {
        sim::Misbehaviour misbehaviour;
        // Number of acknowledged blocks at the end. A NAK on block 100 leaves blocks 0 to 99
        // acknowledged, hence 100.
        int lastCount;
        std::string outcome;
    } cases[] = {
        {{}, TABLE_BLOCK_COUNT, "confirmation: Download OK."},
        {blockAnswer(100, DEV_NAK), 100, "error: EEPROM write error !"},
        {checksum(sim::Checksum::Wrong), TABLE_BLOCK_COUNT, "error: Checksum error !"},
    };
    for (const auto& c : cases) {
        sim::VirtualController controller(unpaced(c.misbehaviour));
        ASSERT_TRUE(controller.start()) << controller.failure();
        ControllerLink link;
        useAsCom1(link, controller);
        CountingView view;
        setExchangeReporter(&view);
        sendStepTable(link, *sampleTable(), SameTime, view);
        // The view lives for one pass of the loop only, so the global reporter must let go of it
        // before the pass ends.
        setExchangeReporter(nullptr);
        link.closeUart();

        EXPECT_EQ(view.counts, countsUpTo(c.lastCount)) << c.outcome;
        Events expected{"WAIT shown"};
        // One more than the last count, because the count of 0 is reported as well: 100
        // acknowledged blocks give 101 progress events, all between the box going up and coming
        // down.
        expected.insert(expected.end(), size_t(c.lastCount) + 1, "progress");
        expected.insert(expected.end(), {"WAIT removed", c.outcome});
        EXPECT_EQ(view.events, expected);
    }
}

// The receive times are in seconds, and the result is in milliseconds.
double msBetween(const sim::ReceivedByte& earlier, const sim::ReceivedByte& later) {
    return (later.time - earlier.time) * 1000;
}

TEST_F(TableDownload, PausesTenMsAfterTheAcknowledgementAndTwoAfterEachBlock) {
    sim::ControllerOptions options;
    options.pacing = false;
    sim::VirtualController controller(options);
    ASSERT_TRUE(controller.start()) << controller.failure();
    useTable(link, {controller.slavePath()});
    selectPort(link, 0);

    const auto table = sampleTable();
    sendStepTable(link, *table, SameTime, view);
    ASSERT_EQ(view.events, downloadOk);
    const std::vector<sim::ReceivedByte> received = controller.receivedBytes();
    ASSERT_EQ(received.size(), 1u + TABLE_IMAGE_SIZE);

    // Byte 0 is the command and byte 1 opens block 0, so this gap contains the controller's
    // acknowledgement and the pause after it.
    EXPECT_GE(msBetween(received[0], received[1]), 10);
    double shortest = 1e9;
    for (int block = 1; block < TABLE_BLOCK_COUNT; ++block) {
        // Index of the block's first byte, shifted by one for the command. For block 1 it is 33,
        // so the gap runs from byte 32, the end of block 0, to byte 33. Keeping the shortest gap
        // holds every block to the limit.
        const size_t first = 1 + size_t(block) * TABLE_BLOCK_SIZE;
        shortest = std::min(shortest, msBetween(received[first - 1], received[first]));
    }
    EXPECT_GE(shortest, 2);
}

// One write for the command and one for each block, so a USB adapter carries a block in
// one transfer instead of thirty-two.
TEST_F(TableDownload, EachBlockGoesToTheDeviceInOneWrite) {
    sim::VirtualController controller(unpaced({}));
    ASSERT_TRUE(controller.start()) << controller.failure();
    useAsCom1(link, controller);

    const auto table = sampleTable();
    // Only the difference counts, so writes made before the download do not matter. The expected
    // difference is 1 + 168 = 169.
    const uint64_t before = link.deviceWrites();
    sendStepTable(link, *table, DifferentTime, view);
    EXPECT_EQ(link.deviceWrites() - before, 1u + TABLE_BLOCK_COUNT);
    EXPECT_EQ(view.events, downloadOk);
    EXPECT_EQ(valuesOf(controller.receivedBytes()),
              sentFor(tableImage(*table, DifferentTime), TABLE_BLOCK_COUNT));
}

// A stale acknowledgement on the line must not pass for the controller's answer.
TEST_F(TableDownload, FlushesTheReceiverBeforeTheCommand) {
    // The peer answers the one command byte with a NAK, while an ACK is already waiting on the
    // line. Taking that ACK as the answer would start the blocks and show the WAIT box, and both
    // checks below would fail.
    ScriptedPeer peer(std::vector<ScriptStep>{{1, {DEV_NAK}}});
    useTable(link, {peer.path()});
    selectPort(link, 0);
    peer.putOnLine({DEV_ACK});

    const auto table = sampleTable();
    sendStepTable(link, *table, SameTime, view);
    peer.finish();

    EXPECT_EQ(peer.received(), Bytes{DEV_DOWNLOAD});
    EXPECT_EQ(view.events, Events{twoLineError});
}

TEST_F(TableDownload, WithoutADeviceTheErrorNamesThePortAndNoWaitBoxShows) {
    useTable(link, {});
    selectPort(link, 0);
    const auto table = sampleTable();
    const auto start = os::MonotonicClock::now();
    sendStepTable(link, *table, SameTime, view);
    // A missing device has to be reported at once, without going through the four-second wait for
    // a reply.
    EXPECT_LT(os::MonotonicClock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(view.events, Events{twoLineError + "\nCOM1: no serial device for this port"});
}

TEST_F(TableDownload, AnUnpluggedControllerEndsTheTransferWithTheLinkNamed) {
    sim::ControllerOptions options;
    options.pacing = false;
    options.misbehaviour.blockAnswers[20] = sim::ANSWER_NONE;
    sim::VirtualController controller(options);
    ASSERT_TRUE(controller.start()) << controller.failure();
    useTable(link, {controller.slavePath()});
    selectPort(link, 0);

    // The count waited for is 1 + 21 * 32 = 673 bytes: the command and blocks 0 to 20. Unplugging
    // from a second thread is needed because sendStepTable blocks this one.
    std::thread unplug([&] {
        // Block 20 goes unanswered; the line vanishes while the exchange waits for it.
        if (controller.waitForBytes(1 + 21 * TABLE_BLOCK_SIZE, 10000)) controller.unplug();
    });
    const auto table = sampleTable();
    const auto start = os::MonotonicClock::now();
    sendStepTable(link, *table, SameTime, view);
    const auto took = os::MonotonicClock::now() - start;
    // Joined before the first ASSERT, which returns from the test on failure; destroying a thread
    // that is still joinable would end the whole program.
    unplug.join();

    ASSERT_EQ(view.events.size(), 3u);
    EXPECT_EQ(view.events[1], "WAIT removed");
    // rfind with position 0 matches only at the start of the text, so the message must begin this
    // way while the rest of the line stays open.
    EXPECT_EQ(view.events[2].rfind("error: Communication error !\nCOM1 ", 0), 0u) << view.events[2];
    EXPECT_LT(took, std::chrono::seconds(3)) << "a vanished line is not waited out";
}

}  // namespace
