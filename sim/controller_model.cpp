/*
 * Plays the controller's end of the line as a state machine fed one byte at a time. receive()
 * gathers bytes in partial_ until the frame that awaiting_ calls for has its full size, and then
 * commandFrame() or dataFrame() applies its effect and picks the reply. finish() hands the frame
 * out and falls back to waiting for a command. When data frames are due, expect() must therefore
 * come after finish(), or its state would be wiped.
 */
#include "sim/controller_model.h"

#include "os/wire.h"

#include <cctype>
#include <numeric>
#include <string_view>

namespace sim {
namespace {

// The transcript names a command as the trace does, in lower case with its sign spelled out
// ("JOG_Y+" is "jog_y_plus"); a move is "move_relative".
std::string kindOf(const WireCommand& command) {
    if (command.byte == DEV_MOVE_REL) return "move_relative";
    std::string kind;
    for (const char c : std::string_view(command.name)) {
        if (c == '+')
            kind += "_plus";
        else if (c == '-')
            kind += "_minus";
        else
            kind += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kind;
}

// What the transcript calls the data frames after a command.
const char* dataKindOf(const WireCommand& command) {
    switch (command.byte) {
    case DEV_SETTINGS:
        return "settings_data";
    case DEV_DOWNLOAD:
        return "download_block";
    default:
        return "run_index";
    }
}

std::optional<uint8_t> standardReply(const WireCommand& command) {
    if (command.reply == NO_REPLY) return std::nullopt;
    return static_cast<uint8_t>(command.reply);
}

// Silence outranks a configured answer, and a configured byte outranks the standard one. Such a
// byte is sent even where the standard is no reply at all.
std::optional<uint8_t> resolve(int configured, std::optional<uint8_t> standard, bool silent) {
    if (silent || configured == ANSWER_NONE) return std::nullopt;
    if (configured == ANSWER_DEFAULT) return standard;
    return static_cast<uint8_t>(configured);
}

int configuredFor(const std::map<int, int>& answers, int key) {
    const auto found = answers.find(key);
    return found == answers.end() ? ANSWER_DEFAULT : found->second;
}

// High byte first: the bytes 1 and 44 give 256 + 44 = 300. The caller makes sure that at + 1 is
// within the frame.
long word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

}  // namespace

std::optional<Frame> ControllerModel::receive(uint8_t byte, double time, const Misbehaviour& m) {
    if (partial_.bytes.empty()) partial_.time = time;
    partial_.bytes.push_back(byte);
    const size_t received = partial_.bytes.size();
    switch (awaiting_) {
    case Awaiting::Command:
        command_ = wireCommand(byte);
        if (!command_) {
            partial_.kind = "unknown";
            // An unknown byte is a whole frame by itself and gets a reply only if one was
            // configured for it.
            return finish(resolve(configuredFor(m.commandAnswers, byte), std::nullopt, m.silent));
        }
        partial_.kind = kindOf(*command_);
        awaiting_ = Awaiting::CommandFrame;
        // The first byte may already be the whole command, so the size test has to run on it too.
        [[fallthrough]];
    case Awaiting::CommandFrame:
        if (received < static_cast<size_t>(command_->frameSize)) return std::nullopt;
        return commandFrame(m);
    case Awaiting::Data:
        if (received < static_cast<size_t>(command_->dataSize)) return std::nullopt;
        return dataFrame(m);
    }
    return std::nullopt;
}

std::optional<Frame> ControllerModel::commandFrame(const Misbehaviour& m) {
    // This refers into partial_, which finish() moves from and resets, so bytes must not be read
    // after that call.
    const std::vector<uint8_t>& bytes = partial_.bytes;
    followAxes(bytes);
    const std::optional<uint8_t> reply =
        resolve(configuredFor(m.commandAnswers, bytes[0]), standardReply(*command_), m.silent);
    Frame frame = finish(reply);

    // The console goes on only after the reply it needs.
    if (command_->dataFrames > 0 && reply && dataFollow(*command_, *reply)) {
        // Without a reply that lets the data follow, this is skipped and the next byte starts a
        // new command.
        image_.clear();
        dataIndex_ = 0;
        expect(Awaiting::Data, dataKindOf(*command_));
    }
    return frame;
}

void ControllerModel::followAxes(const std::vector<uint8_t>& bytes) {
    switch (command_->byte) {
    case DEV_JOG_Y_PLUS:
        ++position_.y;
        break;
    case DEV_JOG_X_MINUS:
        --position_.x;
        break;
    case DEV_JOG_X_PLUS:
        ++position_.x;
        break;
    case DEV_JOG_Y_MINUS:
        --position_.y;
        break;
    case DEV_GO_ZERO:
        position_ = {};
        break;
    case DEV_MOVE_REL: {
        const long dx = word(bytes, 1);
        const long dy = word(bytes, 3);
        // The direction is in the command byte, since the distances have no sign: a distance of
        // 300 without the X bit takes 300 off x.
        position_.x += (bytes[0] & DEV_X_POSITIVE) ? dx : -dx;
        position_.y += (bytes[0] & DEV_Y_POSITIVE) ? dy : -dy;
        break;
    }
    default:
        break;
    }
}

std::optional<Frame> ControllerModel::dataFrame(const Misbehaviour& m) {
    switch (command_->byte) {
    case DEV_SETTINGS:
        settings_ = partial_.bytes;
        return finish(resolve(m.settingsResult, DEV_ACK, m.silent));
    case DEV_DOWNLOAD:
        return block(m);
    default:  // a stored item's index
        return finish(resolve(m.indexAnswer, DEV_ACK, m.silent));
    }
}

std::optional<Frame> ControllerModel::block(const Misbehaviour& m) {
    partial_.index = dataIndex_;
    const std::optional<uint8_t> reply =
        resolve(configuredFor(m.blockAnswers, dataIndex_), DEV_ACK, m.silent);
    // A NAK or no reply ends the download, with finish() leaving the model waiting for a command.
    // Any other byte, even a misconfigured one, counts as acceptance.
    const bool accepted = reply && *reply != DEV_NAK;
    if (accepted) image_.insert(image_.end(), partial_.bytes.begin(), partial_.bytes.end());
    Frame frame = finish(reply);
    if (!accepted) return frame;
    if (++dataIndex_ < command_->dataFrames) {
        expect(Awaiting::Data, dataKindOf(*command_));
        return frame;
    }
    // Replaced only once the last block is accepted, so a download that breaks off leaves the
    // earlier table in place.
    table_ = image_;
    // The sum is kept modulo 256: a total of 300 gives 44. It becomes the second reply byte, after
    // the block's own answer.
    const auto sum = static_cast<uint8_t>(std::accumulate(table_.begin(), table_.end(), 0u));
    if (m.checksum == Checksum::Right) frame.reply.push_back(sum);
    if (m.checksum == Checksum::Wrong) frame.reply.push_back(static_cast<uint8_t>(sum + 1));
    return frame;
}

void ControllerModel::expect(Awaiting next, const char* kind) {
    awaiting_ = next;
    partial_.kind = kind;
}

Frame ControllerModel::finish(std::optional<uint8_t> reply) {
    Frame frame = std::move(partial_);
    // Moving leaves plain members such as index at their old values; the reset gives the next
    // frame its defaults.
    partial_ = {};
    if (reply) frame.reply.push_back(*reply);
    awaiting_ = Awaiting::Command;
    return frame;
}

// Between two data frames there are no bytes to return, yet the exchange is still dropped.
std::optional<Frame> ControllerModel::abandon() {
    awaiting_ = Awaiting::Command;
    Frame frame = std::move(partial_);
    partial_ = {};
    if (frame.bytes.empty()) return std::nullopt;
    frame.complete = false;
    return frame;
}

}  // namespace sim
