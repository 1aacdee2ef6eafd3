// The virtual controller and the trace against the command table: each command's frame ends
// with its last byte and no sooner, the reply is the table's, and its data frames follow
// only after a reply that lets them, each taken whole and answered.
#include "os/wire.h"
#include "os/wire_frames.h"
#include "sim/controller_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// How the controller is told to answer the command itself.
struct Answer {
    const char* name;
    int configured;  // a byte, or sim::ANSWER_DEFAULT / sim::ANSWER_NONE
};

const Answer answers[] = {
    {"Working", sim::ANSWER_DEFAULT},
    {"Nak", DEV_NAK},
    {"Silent", sim::ANSWER_NONE},
};

struct Case {
    WireCommand command;
    Answer answer;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.command.name << " " << c.answer.name; }

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const WireCommand& command : WIRE_COMMANDS)
        for (const Answer& answer : answers) all.push_back({command, answer});
    return all;
}

// Feeds the frame byte by byte; the frame the last byte ends, if only the last ends one.
std::optional<sim::Frame> feed(sim::ControllerModel& model, const Bytes& frame,
                               const sim::Misbehaviour& misbehaviour) {
    for (size_t i = 0; i + 1 < frame.size(); ++i) {
        if (model.receive(frame[i], 0, misbehaviour)) {
            ADD_FAILURE() << "a frame ended after " << i + 1 << " of " << frame.size() << " bytes";
            return std::nullopt;
        }
    }
    return model.receive(frame.back(), 0, misbehaviour);
}

class CommandTable : public testing::TestWithParam<Case> {};

TEST_P(CommandTable, TheControllerTakesEachFrameAndAnswersAsTheTableSays) {
    const WireCommand& command = GetParam().command;
    const int configured = GetParam().answer.configured;
    sim::Misbehaviour misbehaviour;
    if (configured != sim::ANSWER_DEFAULT) misbehaviour.commandAnswers[command.byte] = configured;
    sim::ControllerModel model;
    WireFrameNamer namer;

    Bytes frame(command.frameSize, 0);
    frame[0] = command.byte;
    const std::optional<sim::Frame> taken = feed(model, frame, misbehaviour);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->bytes, frame);
    std::optional<uint8_t> reply;
    if (configured >= 0) reply = static_cast<uint8_t>(configured);
    if (configured == sim::ANSWER_DEFAULT && command.reply != NO_REPLY)
        reply = static_cast<uint8_t>(command.reply);
    EXPECT_EQ(taken->reply, reply ? Bytes{*reply} : Bytes{});
    const WireFrame named = namer.classify(frame.data(), frame.size());
    EXPECT_EQ(frameName(named, frame.data(), frame.size()).rfind(command.name, 0), 0u)
        << "the trace names the frame as the table does";
    EXPECT_EQ(replyAwaited(named), command.reply != NO_REPLY);

    const bool dataFollows = command.dataFrames > 0 && reply && dataFollow(command, *reply);
    EXPECT_EQ(model.midExchange(), dataFollows);
    if (dataFollows) {
        const Bytes data(command.dataSize, 0);
        for (int n = 0; n < command.dataFrames; ++n) {
            const std::optional<sim::Frame> dataFrame = feed(model, data, misbehaviour);
            ASSERT_TRUE(dataFrame) << "data frame " << n;
            ASSERT_FALSE(dataFrame->reply.empty()) << "data frame " << n;
            EXPECT_EQ(dataFrame->reply[0], DEV_ACK) << "data frame " << n;
            const WireFrame namedData = namer.classify(data.data(), data.size());
            EXPECT_NE(namedData.kind, FrameKind::Unknown) << "the trace takes data frame " << n;
            EXPECT_EQ(model.midExchange(), n + 1 < command.dataFrames) << "data frame " << n;
        }
    }
    // Whatever came before, the next byte opens a new command.
    const std::optional<sim::Frame> next = model.receive(DEV_STOP, 0, misbehaviour);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->bytes, Bytes{DEV_STOP});
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandTable, testing::ValuesIn(cases()),
                         [](const auto& test) {
                             std::string name;
                             for (const char c : std::string(test.param.command.name)) {
                                 if (c == '+') name += "Plus";
                                 if (c == '-') name += "Minus";
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             }
                             return name + test.param.answer.name;
                         });

}  // namespace
