/*
 * Plays the controller as a state machine fed one byte at a time. Bytes gather in partial_ while
 * awaiting_ says what they belong to; when enough have come, finish hands the frame out with its
 * reply and goes back to awaiting a command. A command that opens a further phase then calls
 * expect, which must follow finish because finish resets both. The configured misbehaviour can
 * replace or withhold replies, and so also decides whether the next phase begins.
 */
#include "sim/controller_model.h"

#include "os/wire.h"

#include <numeric>

namespace sim {
namespace {

struct Command {
    uint8_t value;
    const char* kind;
    bool acknowledged;  // a working controller replies DEV_ACK
    int dx, dy;         // the step it takes
};

// The deltas are added to the position for any command found here, so those that don't jog have 0,
// 0. Relative moves are missing because isMove catches them first.
const Command commands[] = {
    {DEV_JOG_Y_PLUS, "jog_y_plus", false, 0, 1},
    {DEV_JOG_X_MINUS, "jog_x_minus", false, -1, 0},
    {DEV_JOG_X_PLUS, "jog_x_plus", false, 1, 0},
    {DEV_JOG_Y_MINUS, "jog_y_minus", false, 0, -1},
    {DEV_GO_ZERO, "go_zero", false, 0, 0},
    {DEV_RUN_MACRO, "run_macro", true, 0, 0},
    {DEV_RUN_POSITION, "run_position", true, 0, 0},
    {DEV_DOWNLOAD, "download", true, 0, 0},
    {DEV_STOP, "stop", false, 0, 0},
    {DEV_BUTTON_1, "button_1", false, 0, 0},
    {DEV_BUTTON_2, "button_2", false, 0, 0},
    {DEV_LEAVE_MANUAL, "leave_manual", false, 0, 0},
    {DEV_SETTINGS, "settings", true, 0, 0},
};

const Command* find(uint8_t value) {
    for (const Command& c : commands) {
        if (c.value == value) return &c;
    }
    return nullptr;
}

// Silence wins over a configured answer, and a configured answer wins over the standard one.
std::optional<uint8_t> resolve(int configured, std::optional<uint8_t> standard, bool silent) {
    if (silent || configured == ANSWER_NONE) return std::nullopt;
    if (configured == ANSWER_DEFAULT) return standard;
    return static_cast<uint8_t>(configured);
}

int configuredFor(const std::map<int, int>& answers, int key) {
    const auto found = answers.find(key);
    return found == answers.end() ? ANSWER_DEFAULT : found->second;
}

// Clearing the two direction bits leaves one value to compare for all four sign combinations.
bool isMove(uint8_t byte) { return (byte & ~(DEV_X_POSITIVE | DEV_Y_POSITIVE)) == DEV_MOVE_REL; }

// High byte first: 1, 44 gives 256 + 44 = 300.
long word(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

}  // namespace

std::optional<Frame> ControllerModel::receive(uint8_t byte, double time, const Misbehaviour& m) {
    // A frame bears the time of its first byte, not of the one that completes it.
    if (partial_.bytes.empty()) partial_.time = time;
    partial_.bytes.push_back(byte);
    const std::vector<uint8_t>& bytes = partial_.bytes;
    switch (awaiting_) {
    case Awaiting::Command:
        return command(byte, m);
    case Awaiting::MoveDistances: {
        // The command byte is still in the frame, as command() returned without finishing it: one
        // byte plus two words of two bytes.
        if (bytes.size() < 5) return std::nullopt;
        const long dx = word(bytes, 1);
        const long dy = word(bytes, 3);
        // Distances are magnitudes and the bit gives the sign: 200 with the X bit clear moves x by
        // -200. The position changes even when the reply is withheld or altered.
        position_.x += (bytes[0] & DEV_X_POSITIVE) ? dx : -dx;
        position_.y += (bytes[0] & DEV_Y_POSITIVE) ? dy : -dy;
        return finish(resolve(configuredFor(m.commandAnswers, bytes[0]), DEV_ACK, m.silent));
    }
    case Awaiting::SettingsData:
        // Unlike a move, the settings command was a frame of its own, so these six bytes are data
        // alone.
        if (bytes.size() < 6) return std::nullopt;
        settings_ = bytes;
        return finish(resolve(m.settingsResult, DEV_ACK, m.silent));
    case Awaiting::RunIndex:
        if (bytes.size() < 5) return std::nullopt;
        return finish(resolve(m.indexAnswer, DEV_ACK, m.silent));
    case Awaiting::DownloadBlock:
        if (bytes.size() < static_cast<size_t>(TABLE_BLOCK_SIZE)) return std::nullopt;
        return block(m);
    }
    return std::nullopt;
}

std::optional<Frame> ControllerModel::command(uint8_t byte, const Misbehaviour& m) {
    if (isMove(byte)) {
        partial_.kind = "move_relative";
        awaiting_ = Awaiting::MoveDistances;
        return std::nullopt;
    }
    const Command* known = find(byte);
    partial_.kind = known ? known->kind : "unknown";
    if (known) {
        position_.x += known->dx;
        position_.y += known->dy;
        if (byte == DEV_GO_ZERO) position_ = {};
    }
    // An unknown byte gets no standard reply, yet one can still be configured for it.
    const std::optional<uint8_t> standard =
        known && known->acknowledged ? std::optional<uint8_t>(DEV_ACK) : std::nullopt;
    const std::optional<uint8_t> reply =
        resolve(configuredFor(m.commandAnswers, byte), standard, m.silent);
    Frame frame = finish(reply);

    // The console goes on only after the reply it needs.
    const bool acknowledged = reply == DEV_ACK;
    if (byte == DEV_SETTINGS && acknowledged) {
        expect(Awaiting::SettingsData, "settings_data");
    } else if (byte == DEV_DOWNLOAD && acknowledged) {
        image_.clear();
        blockIndex_ = 0;
        expect(Awaiting::DownloadBlock, "download_block");
    } else if ((byte == DEV_RUN_MACRO || byte == DEV_RUN_POSITION) && reply) {
        expect(Awaiting::RunIndex, "run_index");
    }
    return frame;
}

std::optional<Frame> ControllerModel::block(const Misbehaviour& m) {
    partial_.index = blockIndex_;
    const std::optional<uint8_t> reply =
        resolve(configuredFor(m.blockAnswers, blockIndex_), DEV_ACK, m.silent);
    // Any reply but DEV_NAK accepts the block, the same rule the sending side follows in
    // sendBlocks.
    const bool accepted = reply && *reply != DEV_NAK;
    if (accepted) image_.insert(image_.end(), partial_.bytes.begin(), partial_.bytes.end());
    Frame frame = finish(reply);
    // A refused or unanswered block ends the download, and finish has already returned to awaiting
    // a command.
    if (!accepted) return frame;
    if (++blockIndex_ < TABLE_BLOCK_COUNT) {
        expect(Awaiting::DownloadBlock, "download_block");
        return frame;
    }
    // The table is replaced only after the last block, so a broken-off download leaves the
    // previous one in place.
    table_ = image_;
    const auto sum = static_cast<uint8_t>(std::accumulate(table_.begin(), table_.end(), 0u));
    // The sum joins the last block's own reply, making that frame answer with two bytes. The wrong
    // sum wraps: 255 becomes 0.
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
    // A moved-from frame has no dependable content, so a fresh one is put in its place.
    partial_ = {};
    if (reply) frame.reply.push_back(*reply);
    awaiting_ = Awaiting::Command;
    return frame;
}

std::optional<Frame> ControllerModel::abandon() {
    awaiting_ = Awaiting::Command;
    Frame frame = std::move(partial_);
    partial_ = {};
    // The console may go quiet right after a command's reply. Then a phase was open but no byte of
    // it had come, and there is no frame to report.
    if (frame.bytes.empty()) return std::nullopt;
    frame.complete = false;
    return frame;
}

}  // namespace sim
