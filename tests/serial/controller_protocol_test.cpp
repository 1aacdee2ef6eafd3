/*
 * Plays the controller on a pseudo-terminal and checks what sendSettings, startStored and
 * moveRelative put on the line and report for each scripted answer. An ExchangeCase pairs a script
 * with the expected bytes and messages; the Exchange fixture runs it over a link and compares it
 * with what ScriptedPeer received and RecordingReporter collected. Further tests count device
 * writes, check the result of sendSettings and run exchanges without a device. The reporter is set
 * through a free function, not on the link, so it has to be cleared before it is destroyed.
 */
#include "serial/controller_protocol.h"

#include "os/clock.h"
#include "serial/exchange_messages.h"
#include "serial/exchange_reporter.h"
#include "tests/serial/driver_fixture.h"
#include "tests/serial/scripted_peer.h"

#include <functional>

namespace {

// Keeps errors and confirmations apart and in order of arrival, so comparing the whole lists also
// catches an extra or a repeated message.
struct RecordingReporter : ExchangeReporter {
    void error(const std::string& lines) override { errors.push_back(lines); }
    void confirmation(const std::string& lines) override { confirmations.push_back(lines); }
    std::vector<std::string> errors;
    std::vector<std::string> confirmations;
};

MotorSettings defaults() { return MotorSettings{}; }

// Expected on the line as 0, 250, 0x35, 1, 7, 0: the step speed in two bytes, high byte first, the
// flags packed into one mode byte, stepsPerTurn 0 sent as 1, then pwmHigh and pwmLow.
MotorSettings modeByteExample() {
    MotorSettings s;
    s.periodicity = 1;
    s.motorType = 0;
    s.endOfMacro = 1;
    s.afterReset = 0;
    s.motionMode = DifferentTime;
    s.stepMode = 1;
    s.stepsPerTurn = 0;
    s.stepSpeed = 250;
    s.pwmHigh = 7;
    s.pwmLow = 0;
    return s;
}

using Bytes = std::vector<uint8_t>;

struct ExchangeCase {
    const char* name;
    std::function<void(ControllerLink&)> exchange;
    // Each step awaits its byte count before it replies, so {1, {DEV_ACK}}, {6, {DEV_NAK}} accepts
    // the command byte and then refuses the six settings bytes.
    std::vector<ScriptStep> script;
    Bytes sent;
    std::vector<std::string> errors;
    std::vector<std::string> confirmations;
    // Put on the line before the exchange starts. The exchange must drop these bytes, or it would
    // take them for its first reply.
    Bytes stale = {};
    // After the reply of this script step the driver must pause at least pauseMs.
    int pauseStep = -1;
    double pauseMs = 0;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out) { *out << c.name; }

// Drops the result of sendSettings, since these cases judge by the bytes and the reports; the
// SettingsSend test checks the result.
void sendWith(ControllerLink& link, const MotorSettings& s) { sendSettings(link, s); }

// Must stay above exchangeCases, which builds its expected texts from it: within one file such
// objects are initialized in the order of their definitions.
const std::string communicationError = msgCommunicationError;

// A NAK to the settings command gives the bare communication error, while silence adds a line
// naming what was awaited, the 4 s and the port. For a stored item a NAK to the command does not
// end the exchange, but silence does. Its index goes out five times, and index 9 is reported as
// position 10.
const ExchangeCase exchangeCases[] = {
    {"SettingsNakToTheCommandSendsNoSettings",
     [](ControllerLink& link) { sendWith(link, defaults()); },
     {{1, {DEV_NAK}}},
     {DEV_SETTINGS},
     {communicationError},
     {}},
    {"SettingsSilenceToTheCommand",
     [](ControllerLink& link) { sendWith(link, defaults()); },
     {{1, {}}},
     {DEV_SETTINGS},
     {communicationError + "\nno reply to the settings command in 4 s on COM1 = DEVICE"},
     {}},
    {"SettingsResultZeroShowsNothing",
     [](ControllerLink& link) { sendWith(link, defaults()); },
     {{1, {DEV_ACK}}, {6, {0x00}}},
     {DEV_SETTINGS, 0, 1, 0, 1, 1, 1},
     {},
     {},
     {},
     0,
     100},
    {"SettingsModeByteAndStepsPerTurn",
     [](ControllerLink& link) { sendWith(link, modeByteExample()); },
     {{1, {DEV_ACK}}, {6, {DEV_ACK}}},
     {DEV_SETTINGS, 0, 250, 0x35, 1, 7, 0},
     {},
     {msgDownloadOk}},
    {"SettingsEepromWriteError",
     [](ControllerLink& link) { sendWith(link, defaults()); },
     {{1, {DEV_ACK}}, {6, {DEV_NAK}}},
     {DEV_SETTINGS, 0, 1, 0, 1, 1, 1},
     {msgEepromWriteError},
     {}},
    {"SettingsSilenceToTheSettings",
     [](ControllerLink& link) { sendWith(link, defaults()); },
     {{1, {DEV_ACK}}, {6, {}}},
     {DEV_SETTINGS, 0, 1, 0, 1, 1, 1},
     {communicationError + "\nno reply to the settings in 4 s on COM1 = DEVICE"},
     {}},
    {"SettingsFlushesAStaleAcknowledgement",
     [](ControllerLink& link) { sendWith(link, defaults()); },
     {{1, {DEV_NAK}}},
     {DEV_SETTINGS},
     {communicationError},
     {},
     {DEV_ACK}},
    {"StartStoredGoesOnAfterANak",
     [](ControllerLink& link) { startStored(link, DEV_RUN_MACRO, 2); },
     {{1, {DEV_NAK}}, {5, {0x00}}},
     {DEV_RUN_MACRO, 2, 2, 2, 2, 2},
     {},
     {},
     {},
     0,
     10},
    {"StartStoredStopsOnlyOnSilence",
     [](ControllerLink& link) { startStored(link, DEV_RUN_POSITION, 9); },
     {{1, {}}},
     {DEV_RUN_POSITION},
     {communicationError + "\nno reply to the command to go to a position in 4 s on COM1 = DEVICE"},
     {}},
    {"StartStoredSilenceAfterTheIndex",
     [](ControllerLink& link) { startStored(link, DEV_RUN_POSITION, 9); },
     {{1, {DEV_ACK}}, {5, {}}},
     {DEV_RUN_POSITION, 9, 9, 9, 9, 9},
     {communicationError + "\nno reply to the index of position 10 in 4 s on COM1 = DEVICE"},
     {}},
    {"StartStoredTakesNoLateReplyForItsOwn",
     [](ControllerLink& link) { startStored(link, DEV_RUN_MACRO, 2); },
     {{1, {}}},
     {DEV_RUN_MACRO},
     {communicationError + "\nno reply to the command to run a macro in 4 s on COM1 = DEVICE"},
     {},
     {DEV_ACK}},
    {"MoveTakesNoLateReplyForItsOwn",
     [](ControllerLink& link) {
         moveRelative(link, DEV_X_POSITIVE, 10, 0);
         link.sendByte(DEV_STOP);
         // Had the move taken the stale DEV_NAK for its reply, its DEV_ACK would still be waiting
         // and be read here instead of 0x99.
         EXPECT_EQ(link.recvByte(), 0x99) << "the move left its own reply on the line";
     },
     {{5, {DEV_ACK}}, {1, {0x99}}},
     {0x41, 0x00, 0x0A, 0x00, 0x00, DEV_STOP},
     {},
     {},
     {DEV_NAK}},
    {"MoveHundredStepsNegativeY",
     [](ControllerLink& link) { moveRelative(link, 0, 0, 100); },
     {{5, {DEV_ACK}}},
     {0x40, 0x00, 0x00, 0x00, 0x64},
     {},
     {}},
    {"MoveDistancesGoHighByteFirst",
     [](ControllerLink& link) {
         // The first byte is 0x40 plus the direction bits, 0x43 with both set. 0x1234 then goes as
         // 0x12, 0x34 and 0xABCD as 0xAB, 0xCD.
         moveRelative(link, DEV_X_POSITIVE | DEV_Y_POSITIVE, 0x1234, 0xABCD);
     },
     {{5, {DEV_ACK}}},
     {0x43, 0x12, 0x34, 0xAB, 0xCD},
     {},
     {}},
    {"MoveWithoutReplyReportsNothing",
     [](ControllerLink& link) { moveRelative(link, DEV_X_POSITIVE, 10, 0); },
     {{5, {}}},
     {0x41, 0x00, 0x0A, 0x00, 0x00},
     {},
     {}},
};

class Exchange : public ::testing::TestWithParam<ExchangeCase> {
protected:
    void SetUp() override { setExchangeReporter(&reporter); }
    // The reporter is a member of the fixture and dies with it, so it is unset first.
    void TearDown() override { setExchangeReporter(nullptr); }
    RecordingReporter reporter;
    ControllerLink link;
};

TEST_P(Exchange, SendsTheFramingAndReportsTheOutcome) {
    const ExchangeCase& c = GetParam();
    // Built before the link is opened, because its path goes into the port table.
    ScriptedPeer peer(c.script);
    useTable(link, {peer.path()});
    selectPort(link, 0);
    // With the link known to be open, an error reported later comes from the exchange itself.
    ASSERT_EQ(link.linkProblem().detail, "");
    if (!c.stale.empty()) peer.putOnLine(c.stale);  // after the open, which clears the line

    c.exchange(link);
    // The peer records while the exchange runs, so its script has to end before received and
    // pauseAfterReply are read.
    peer.finish();

    EXPECT_EQ(peer.received(), c.sent);
    // The device's name changes from run to run.
    std::vector<std::string> errors = reporter.errors;
    for (std::string& error : errors)
        if (const size_t at = error.find(peer.path()); at != std::string::npos)
            error.replace(at, peer.path().size(), "DEVICE");
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(reporter.confirmations, c.confirmations);
    // A pauseStep of -1 skips the check. In the settings case step 0 is the reply to the command,
    // and at least 100 ms must pass before the first settings byte.
    if (c.pauseStep >= 0) {
        EXPECT_GE(peer.pauseAfterReply(c.pauseStep), c.pauseMs);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the name of each new case.
INSTANTIATE_TEST_SUITE_P(Cases, Exchange, ::testing::ValuesIn(exchangeCases),
                         [](const auto& test) { return std::string(test.param.name); });

// One exchange against a peer playing script, on a link of its own: what the peer received,
// and the writes the link made for it.
Bytes exchangeWithPeer(const std::vector<ScriptStep>& script,
                       const std::function<void(ControllerLink&)>& exchange,
                       uint64_t* writes = nullptr) {
    ScriptedPeer peer(script);
    ControllerLink link;
    useTable(link, {peer.path()});
    selectPort(link, 0);
    // Taken after the port is opened, so the difference covers the exchange alone.
    const uint64_t before = link.deviceWrites();
    exchange(link);
    peer.finish();
    if (writes) *writes = link.deviceWrites() - before;
    link.closeUart();
    return peer.received();
}

// What the controller takes back to back goes to the device in one write: on a USB
// adapter each write can become a transfer of its own, with a gap on the line after it.
TEST(ExchangeFrames, GoToTheDeviceInOneWriteEach) {
    const struct {
        const char* name;
        std::function<void(ControllerLink&)> exchange;
        std::vector<ScriptStep> script;
        Bytes sent;
        uint64_t writes;
    } cases[] = {
        {"settings: the command, then the six bytes",
         [](ControllerLink& link) { sendWith(link, modeByteExample()); },
         {{1, {DEV_ACK}}, {6, {DEV_ACK}}},
         {DEV_SETTINGS, 0, 250, 0x35, 1, 7, 0},
         2},
        {"move: its five bytes",
         [](ControllerLink& link) { moveRelative(link, DEV_X_POSITIVE, 0x1234, 0xABCD); },
         {{5, {DEV_ACK}}},
         {0x41, 0x12, 0x34, 0xAB, 0xCD},
         1},
        {"stored item: the command, then the five index bytes",
         [](ControllerLink& link) { startStored(link, DEV_RUN_POSITION, 9); },
         {{1, {DEV_ACK}}, {5, {DEV_ACK}}},
         {DEV_RUN_POSITION, 9, 9, 9, 9, 9},
         2},
    };
    RecordingReporter reporter;
    setExchangeReporter(&reporter);
    for (const auto& c : cases) {
        uint64_t writes = 0;
        EXPECT_EQ(exchangeWithPeer(c.script, c.exchange, &writes), c.sent) << c.name;
        EXPECT_EQ(writes, c.writes) << c.name;
    }
    // Every script here ends in DEV_ACK, so no exchange has a reason to report an error.
    EXPECT_EQ(reporter.errors, std::vector<std::string>{});
    // The reporter is local. The loop uses EXPECT rather than ASSERT, so a failed case still
    // reaches this line.
    setExchangeReporter(nullptr);
}

// The console's account of the controller's settings takes only an acknowledged send.
TEST(SettingsSend, IsAcknowledgedOnlyByAnAckAfterTheSettings) {
    // In the zero case neither an error nor a confirmation is reported, so only the returned value
    // shows that the settings were not acknowledged.
    const struct {
        const char* name;
        std::vector<ScriptStep> script;
        bool acknowledged;
    } cases[] = {
        {"ack", {{1, {DEV_ACK}}, {6, {DEV_ACK}}}, true},
        {"nak", {{1, {DEV_ACK}}, {6, {DEV_NAK}}}, false},
        {"zero", {{1, {DEV_ACK}}, {6, {0x00}}}, false},
        {"command refused", {{1, {DEV_NAK}}}, false},
    };
    RecordingReporter reporter;
    setExchangeReporter(&reporter);
    for (const auto& c : cases) {
        // Starts as the wrong answer, so a result that is never assigned fails the check.
        bool acknowledged = !c.acknowledged;
        exchangeWithPeer(
            c.script, [&](ControllerLink& link) { acknowledged = sendSettings(link, defaults()); });
        EXPECT_EQ(acknowledged, c.acknowledged) << c.name;
    }
    setExchangeReporter(nullptr);
}

TEST(ExchangeWithoutLink, CommunicationErrorCarriesTheLinkProblem) {
    RecordingReporter reporter;
    setExchangeReporter(&reporter);
    ControllerLink link;
    useTable(link, {});
    selectPort(link, 0);
    const auto start = os::MonotonicClock::now();
    sendSettings(link, defaults());
    startStored(link, DEV_RUN_MACRO, 0);
    // Waiting for even one reply would take 4 s, so this bound shows that both exchanges give up
    // without waiting.
    EXPECT_LT(os::MonotonicClock::now() - start, std::chrono::seconds(1));
    const std::string expected = communicationError + "\nCOM1: no serial device for this port";
    // One error for each exchange: startStored must not add a second one for its index bytes.
    EXPECT_EQ(reporter.errors, (std::vector<std::string>{expected, expected}));
    setExchangeReporter(nullptr);
}

}  // namespace
