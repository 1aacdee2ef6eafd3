/*
 * Talks to virtual controllers through their pseudo-terminals with a ControllerClient, and checks
 * both the replies and what the controller recorded: frames, bytes, position, settings and table.
 * The Controller fixture starts one without pacing for each of its tests; tests that need other
 * options build their own. Whether a byte is a command or data depends on the exchange in
 * progress, so the order of sending matters and an exchange has to be completed or broken off
 * before the next command. Where no reply marks the end of the work, the tests wait for a number
 * of frames or bytes before they look at the records.
 */
#include "sim/virtual_controller.h"

#include "os/clock.h"
#include "os/wire.h"
#include "sim/controller_model.h"
#include "tests/sim/controller_client.h"
#include "tests/support/temp_dir.h"

#include <unistd.h>
#include <numeric>

namespace {

using os::MonotonicClock;

Bytes testImage() {
    Bytes image(TABLE_BLOCK_COUNT * TABLE_BLOCK_SIZE);
    // Wraps at 256: byte 36 is 255 and byte 37 is 6. Neighbouring bytes differ, so a lost or
    // shifted byte shows up in a comparison.
    for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
    return image;
}

uint8_t sumOf(const Bytes& bytes) {
    // Summed as unsigned and then cut to the low eight bits: 200 and 100 make 300, which becomes
    // 44.
    return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

Bytes blockOf(const Bytes& image, int block) {
    return Bytes(image.begin() + block * TABLE_BLOCK_SIZE,
                 image.begin() + (block + 1) * TABLE_BLOCK_SIZE);
}

std::vector<std::string> kindsOf(const std::vector<sim::Frame>& frames) {
    std::vector<std::string> kinds;
    for (const sim::Frame& f : frames) kinds.push_back(f.kind);
    return kinds;
}

sim::ControllerOptions unpaced(sim::Misbehaviour misbehaviour = {}) {
    sim::ControllerOptions options;
    options.pacing = false;
    options.misbehaviour = misbehaviour;
    return options;
}

class Controller : public ::testing::Test {
protected:
    // The client needs the slave path, which is asked for after the start. An ASSERT leaves only
    // this method, but a fatal failure in SetUp keeps the test body from running, so no test sees
    // a null client.
    void start(sim::ControllerOptions options) {
        controller = std::make_unique<sim::VirtualController>(options);
        ASSERT_TRUE(controller->start()) << controller->failure();
        client = std::make_unique<ControllerClient>(controller->slavePath());
    }
    void SetUp() override { start(unpaced()); }

    // Runs a whole download; returns the replies to the last block.
    Bytes download(const Bytes& image) {
        EXPECT_EQ(client->exchange({DEV_DOWNLOAD}, 1), Bytes{DEV_ACK});
        for (int block = 0; block + 1 < TABLE_BLOCK_COUNT; ++block) {
            EXPECT_EQ(client->exchange(blockOf(image, block), 1), Bytes{DEV_ACK})
                << "block " << block;
        }
        // The last block is sent apart because it can bring two replies, the acknowledgement and
        // the sum. When the sum is held back, receive gives up after one quiet second and returns
        // what it has.
        client->send(blockOf(image, TABLE_BLOCK_COUNT - 1));
        return client->receive(2, 1000);
    }

    // Members go in reverse order, so the client closes the device before the controller is
    // destroyed.
    std::unique_ptr<sim::VirtualController> controller;
    std::unique_ptr<ControllerClient> client;
};

TEST_F(Controller, AcknowledgesAndKeepsTheSettings) {
    const Bytes settings{0, 250, 0x35, 1, 7, 0};
    EXPECT_EQ(client->exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
    EXPECT_EQ(client->exchange(settings, 1), Bytes{DEV_ACK});
    EXPECT_EQ(controller->lastSettings(), settings);
    EXPECT_EQ(kindsOf(controller->frames()),
              (std::vector<std::string>{"settings", "settings_data"}));
}

TEST_F(Controller, TakesTheWholeTableAndAnswersItsSum) {
    const Bytes image = testImage();
    EXPECT_EQ(download(image), (Bytes{DEV_ACK, sumOf(image)}));
    EXPECT_EQ(controller->lastTable(), image);
    const std::vector<sim::Frame> frames = controller->frames();
    // One frame for the command and one for each block; the index counts blocks from 0.
    ASSERT_EQ(frames.size(), 1u + TABLE_BLOCK_COUNT);
    EXPECT_EQ(frames.back().kind, "download_block");
    EXPECT_EQ(frames.back().index, TABLE_BLOCK_COUNT - 1);
}

TEST_F(Controller, AnswersStoredItemsAfterTheCommandAndTheFifthIndex) {
    EXPECT_EQ(client->exchange({DEV_RUN_MACRO}, 1), Bytes{DEV_ACK});
    EXPECT_EQ(client->exchange({2, 2, 2, 2, 2}, 1), Bytes{DEV_ACK});
    EXPECT_EQ(client->exchange({DEV_RUN_POSITION}, 1), Bytes{DEV_ACK});
    EXPECT_EQ(client->exchange({9, 9, 9, 9, 9}, 1), Bytes{DEV_ACK});
    EXPECT_EQ(kindsOf(controller->frames()),
              (std::vector<std::string>{"run_macro", "run_index", "run_position", "run_index"}));
}

TEST_F(Controller, FollowsTheAxesThroughJogsMovesAndGoZero) {
    client->send({DEV_JOG_X_PLUS, DEV_JOG_X_PLUS, DEV_JOG_Y_MINUS, DEV_JOG_X_MINUS, DEV_JOG_Y_PLUS,
                  DEV_JOG_Y_PLUS});
    // The jogs leave x at 1 + 1 - 1 = 1 and y at -1 + 1 + 1 = 1. This move adds 0x012C = 300 to x,
    // giving 301; the next, sent without a direction flag, takes 0x64 = 100 from y, giving -99.
    EXPECT_EQ(client->exchange({DEV_MOVE_REL | DEV_X_POSITIVE, 0x01, 0x2C, 0x00, 0x00}, 1),
              Bytes{DEV_ACK});
    EXPECT_EQ(client->exchange({DEV_MOVE_REL, 0x00, 0x00, 0x00, 0x64}, 1), Bytes{DEV_ACK});
    // Six jogs and two moves make eight frames; a move's four data bytes belong to its command's
    // frame.
    ASSERT_TRUE(controller->waitForFrames(8, 5000));
    EXPECT_EQ(controller->position().x, 301);
    EXPECT_EQ(controller->position().y, -99);

    client->send({DEV_GO_ZERO});
    // Going to zero brings no reply to wait for, so the ninth frame is awaited before the position
    // is read.
    ASSERT_TRUE(controller->waitForFrames(9, 5000));
    EXPECT_EQ(controller->position().x, 0);
    EXPECT_EQ(controller->position().y, 0);
}

// One row of the table below: what the controller is told to do differently, the talk that
// results, and the frames it must have recorded, in order.
struct MisbehaviourCase {
    const char* name;
    sim::Misbehaviour misbehaviour;
    std::vector<std::pair<Bytes, Bytes>> conversation;  // sent, then the replies expected
    std::vector<std::string> kinds;
};

// GoogleTest finds this by its argument's type and prints the name in place of the raw bytes.
void PrintTo(const MisbehaviourCase& c, std::ostream* out) { *out << c.name; }

sim::Misbehaviour answering(int command, int value) {
    sim::Misbehaviour m;
    m.commandAnswers[command] = value;
    return m;
}

sim::Misbehaviour withSettingsResult(int value) {
    sim::Misbehaviour m;
    m.settingsResult = value;
    return m;
}

sim::Misbehaviour withIndexAnswer(int value) {
    sim::Misbehaviour m;
    m.indexAnswer = value;
    return m;
}

// Each conversation ends with a command the controller must take as a new one, and a
// reply there proves nothing else was sent before it.
const MisbehaviourCase misbehaviourCases[] = {
    {"NakToSettingsEndsTheExchange",
     answering(DEV_SETTINGS, DEV_NAK),
     {{{DEV_SETTINGS}, {DEV_NAK}}, {{DEV_RUN_MACRO}, {DEV_ACK}}},
     {"settings", "run_macro"}},
    {"NoAnswerToARunCommand",
     answering(DEV_RUN_MACRO, sim::ANSWER_NONE),
     {{{DEV_RUN_MACRO}, {}}, {{DEV_SETTINGS}, {DEV_ACK}}},
     {"run_macro", "settings"}},
    {"GivenSettingsResult",
     withSettingsResult(0x00),
     {{{DEV_SETTINGS}, {DEV_ACK}}, {{0, 1, 0, 1, 1, 1}, {0x00}}},
     {"settings", "settings_data"}},
    {"GivenIndexAnswer",
     withIndexAnswer(DEV_NAK),
     {{{DEV_RUN_POSITION}, {DEV_ACK}}, {{3, 3, 3, 3, 3}, {DEV_NAK}}},
     {"run_position", "run_index"}},
    {"AnswerToAOneByteCommand", answering(DEV_STOP, DEV_ACK), {{{DEV_STOP}, {DEV_ACK}}}, {"stop"}},
    {"GivenAnswerToAMove",
     answering(DEV_MOVE_REL, 0x00),
     {{{DEV_MOVE_REL, 0, 10, 0, 0}, {0x00}}, {{DEV_SETTINGS}, {DEV_ACK}}},
     {"move_relative", "settings"}},
};

class ControllerMisbehaving : public ::testing::TestWithParam<MisbehaviourCase> {};

TEST_P(ControllerMisbehaving, AnswersAsToldAndKeepsTrackOfTheExchange) {
    sim::VirtualController controller(unpaced(GetParam().misbehaviour));
    ASSERT_TRUE(controller.start()) << controller.failure();
    ControllerClient client(controller.slavePath());
    for (const auto& [sent, replies] : GetParam().conversation) {
        client.send(sent);
        // Where no reply is expected, receive(0) returns at once without listening; a stray reply
        // would then turn up as the first byte of the next exchange.
        EXPECT_EQ(client.receive(replies.size()), replies);
    }
    ASSERT_TRUE(controller.waitForFrames(GetParam().kinds.size(), 5000));
    EXPECT_EQ(kindsOf(controller.frames()), GetParam().kinds);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerMisbehaving, ::testing::ValuesIn(misbehaviourCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Controller, SilentControllerAnswersNothing) {
    sim::Misbehaviour silent;
    silent.silent = true;
    controller->setMisbehaviour(silent);
    client->send({DEV_SETTINGS});
    // A short bound, since here the full wait is spent every time the test passes.
    EXPECT_EQ(client->receive(1, 300), Bytes{});
    controller->setMisbehaviour({});
    // Had the unanswered command still opened an exchange, this byte would be taken as settings
    // data.
    EXPECT_EQ(client->exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK})
        << "a new exchange after the silence";
}

TEST_F(Controller, NakToABlockEndsTheDownload) {
    sim::Misbehaviour m;
    // The key is the block's index from 0, so a hundred blocks are accepted before the refusal.
    m.blockAnswers[100] = DEV_NAK;
    controller->setMisbehaviour(m);
    const Bytes image = testImage();
    EXPECT_EQ(client->exchange({DEV_DOWNLOAD}, 1), Bytes{DEV_ACK});
    for (int block = 0; block < 100; ++block)
        EXPECT_EQ(client->exchange(blockOf(image, block), 1), Bytes{DEV_ACK});
    EXPECT_EQ(client->exchange(blockOf(image, 100), 1), Bytes{DEV_NAK});
    EXPECT_EQ(client->exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK})
        << "the next byte is a command again";
    // A download cut short leaves no table behind, not even the accepted blocks.
    EXPECT_TRUE(controller->lastTable().empty());
}

TEST_F(Controller, WrongOrMissingChecksum) {
    const Bytes image = testImage();
    sim::Misbehaviour m;
    m.checksum = sim::Checksum::Wrong;
    controller->setMisbehaviour(m);
    // Wrong means one more than the sum, within a byte: 255 would become 0. The acknowledgement
    // still comes first in both cases.
    EXPECT_EQ(download(image), (Bytes{DEV_ACK, static_cast<uint8_t>(sumOf(image) + 1)}));
    m.checksum = sim::Checksum::Missing;
    controller->setMisbehaviour(m);
    EXPECT_EQ(download(image), Bytes{DEV_ACK});
}

TEST_F(Controller, DelaysItsRepliesWhenTold) {
    sim::Misbehaviour m;
    m.delayMs = 150;
    controller->setMisbehaviour(m);
    const auto start = MonotonicClock::now();
    EXPECT_EQ(client->exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
    EXPECT_GE(MonotonicClock::now() - start, std::chrono::milliseconds(150));
}

TEST(ControllerPacing, RepliesNoFasterThanTheLine) {
    sim::ControllerOptions options;
    // Stop is given an answer here so that each of the fifty one-byte commands brings a byte back
    // to time.
    options.misbehaviour.commandAnswers[DEV_STOP] = DEV_ACK;
    sim::VirtualController controller(options);
    ASSERT_TRUE(controller.start());
    ControllerClient client(controller.slavePath());
    const auto start = MonotonicClock::now();
    client.send(Bytes(50, DEV_STOP));
    EXPECT_EQ(client.receive(50), Bytes(50, DEV_ACK));
    // 50 / 960 s is about 52 ms, so the bound leaves some 2 ms.
    EXPECT_GE(MonotonicClock::now() - start, std::chrono::milliseconds(50))
        << "50 bytes at 960 bytes/s";
}

// Ten bits on the line for each byte, a start bit, eight data bits and a stop bit: about 1.04 ms
// at 9600 baud.
constexpr double BYTE_MS = 10.0 / 9600 * 1000;

double msSince(MonotonicClock::time_point start) {
    return std::chrono::duration<double, std::milli>(MonotonicClock::now() - start).count();
}

// The console's block crosses the line byte after byte before the controller acts on it.
TEST(ControllerPacing, TakesTheConsolesBytesAtTheLinesPace) {
    sim::VirtualController controller;
    ASSERT_TRUE(controller.start());
    ControllerClient client(controller.slavePath());
    EXPECT_EQ(client.exchange({DEV_DOWNLOAD}, 1), Bytes{DEV_ACK});
    const auto start = MonotonicClock::now();
    EXPECT_EQ(client.exchange(blockOf(testImage(), 0), 1), Bytes{DEV_ACK});
    EXPECT_GE(msSince(start), (TABLE_BLOCK_SIZE + 1) * BYTE_MS)
        << "32 bytes there and the reply back";

    const std::vector<sim::ReceivedByte> received = controller.receivedBytes();
    ASSERT_EQ(received.size(), 1u + TABLE_BLOCK_SIZE);
    // Entry 0 is the command and entry 1 the block's first byte; the gap between them also holds
    // the client's wait for the reply, so the comparison starts with the block's first two bytes.
    // Times are in seconds, hence the 1000.
    for (size_t i = 2; i < received.size(); ++i)
        EXPECT_GE((received[i].time - received[i - 1].time) * 1000, BYTE_MS * 0.999) << i;
}

struct LatencyCase {
    const char* name;
    bool pacing;
    int latencyMs;
};

void PrintTo(const LatencyCase& c, std::ostream* out) { *out << c.name; }

const LatencyCase latencyCases[] = {
    {"Paced", true, 30},
    {"Unpaced", false, 30},
};

class ControllerLatency : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(ControllerLatency, HoldsEveryReplyBackAsAnAdapterDoes) {
    sim::ControllerOptions options;
    options.pacing = GetParam().pacing;
    options.latencyMs = GetParam().latencyMs;
    sim::VirtualController controller(options);
    ASSERT_TRUE(controller.start());
    ControllerClient client(controller.slavePath());
    for (int exchange = 0; exchange < 3; ++exchange) {
        const auto start = MonotonicClock::now();
        EXPECT_EQ(client.exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
        // Paced, one byte there and one back add about 2.1 ms to the 30; unpaced, the latency
        // stands alone.
        const double lineMs = GetParam().pacing ? 2 * BYTE_MS : 0;
        EXPECT_GE(msSince(start), GetParam().latencyMs + lineMs) << "exchange " << exchange;
        // Completes the exchange; otherwise the next round's command would be taken as settings
        // data.
        EXPECT_EQ(client.exchange({0, 1, 0, 1, 1, 1}, 1), Bytes{DEV_ACK});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerLatency, ::testing::ValuesIn(latencyCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Controller, ExchangeLeftUnfinishedIsDroppedAndTheNextByteIsACommand) {
    EXPECT_EQ(client->exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
    client->send({0, 1, 0});
    // Three of the six bytes are sent, so this frame appears only once the controller gives up
    // waiting for the rest.
    ASSERT_TRUE(controller->waitForFrames(2, 10000));
    const sim::Frame partial = controller->frames().back();
    EXPECT_EQ(partial.kind, "settings_data");
    EXPECT_FALSE(partial.complete);
    EXPECT_EQ(partial.bytes, (Bytes{0, 1, 0}));
    EXPECT_EQ(client->exchange({DEV_RUN_MACRO}, 1), Bytes{DEV_ACK});
    // A partial frame is recorded but does not count as settings.
    EXPECT_TRUE(controller->lastSettings().empty());
}

TEST_F(Controller, RecordsEveryReceivedByteWithItsTime) {
    client->send({DEV_STOP, DEV_GO_ZERO});
    ASSERT_TRUE(controller->waitForBytes(2, 5000));
    const std::vector<sim::ReceivedByte> bytes = controller->receivedBytes();
    ASSERT_EQ(bytes.size(), 2u);
    EXPECT_EQ(bytes[0].value, DEV_STOP);
    EXPECT_EQ(bytes[1].value, DEV_GO_ZERO);
    EXPECT_GE(bytes[1].time, bytes[0].time);
    EXPECT_GT(bytes[0].time, 0);
}

TEST_F(Controller, ConsoleReopeningTheDeviceStartsAfresh) {
    EXPECT_EQ(client->exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
    // The reset must come first: the assignment below opens the new client before it frees the old
    // one, and the device would still be held.
    client.reset();  // gone in the middle of the exchange
    client = std::make_unique<ControllerClient>(controller->slavePath());
    EXPECT_EQ(client->exchange({DEV_RUN_MACRO}, 1), Bytes{DEV_ACK});
}

TEST(ControllerLink, FollowsAReplugAndIsRemovedAtTheEnd) {
    TempDir dir;
    const std::string link = dir.pathOf("controller");
    {
        sim::ControllerOptions options = unpaced();
        options.linkPath = link;
        sim::VirtualController controller(options);
        ASSERT_TRUE(controller.start()) << controller.failure();
        {
            ControllerClient client(link);
            EXPECT_EQ(client.exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
            controller.unplug();
            uint8_t byte = 0;
            EXPECT_EQ(client.device.readByte(byte, 4000).problem, os::IoProblem::Vanished);
        }
        ASSERT_TRUE(controller.replug());
        ControllerClient again(link);
        // The same link name leads to the device again, and the exchange left open at the unplug
        // is forgotten, so this byte counts as a command.
        EXPECT_EQ(again.exchange({DEV_RUN_MACRO}, 1), Bytes{DEV_ACK});
    }
    EXPECT_NE(access(link.c_str(), F_OK), 0) << "the link outlived the controller";
}

TEST(ControllerLink, NeverReplacesAFileThatIsNoLink) {
    TempDir dir;
    dir.write("precious", "keep");
    sim::ControllerOptions options = unpaced();
    options.linkPath = dir.pathOf("precious");
    sim::VirtualController controller(options);
    EXPECT_FALSE(controller.start());
    EXPECT_NE(controller.failure().find("is not a symbolic link"), std::string::npos)
        << controller.failure();
    EXPECT_EQ(dir.read("precious").value_or(""), "keep");
}

TEST(ControllerTranscript, OneJsonLinePerFrame) {
    TempDir dir;
    sim::ControllerOptions options = unpaced();
    options.transcriptPath = dir.pathOf("transcript.jsonl");
    {
        sim::VirtualController controller(options);
        ASSERT_TRUE(controller.start());
        ControllerClient client(controller.slavePath());
        EXPECT_EQ(client.exchange({DEV_SETTINGS}, 1), Bytes{DEV_ACK});
        EXPECT_EQ(client.exchange({0, 1, 0, 1, 1, 1}, 1), Bytes{DEV_ACK});
    }
    // Read after the block has destroyed the controller, so that nothing more is written.
    const std::string transcript = dir.read("transcript.jsonl").value_or("");
    const size_t firstEnd = transcript.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << transcript;
    const std::string first = transcript.substr(0, firstEnd);
    const std::string second = transcript.substr(firstEnd + 1);
    EXPECT_EQ(first.rfind("{\"t\":", 0), 0u) << first;
    EXPECT_NE(first.find("\"kind\":\"settings\",\"bytes\":[19],\"reply\":[55]}"), std::string::npos)
        << first;
    // The newline in the pattern shows that the last line was ended too.
    EXPECT_NE(second.find("\"kind\":\"settings_data\",\"bytes\":[0,1,0,1,1,1],\"reply\":[55]}\n"),
              std::string::npos)
        << second;
}

}  // namespace
