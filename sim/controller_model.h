#pragma once
// The controller's side of the protocol, without any I/O: bytes in, frames with their
// replies out, and the state the commands change. The frames and replies are the command
// table's (os/wire.h).

#include "os/wire.h"
#include "sim/frame.h"
#include "sim/misbehaviour.h"

#include <optional>

namespace sim {

class ControllerModel {
public:
    // Takes one received byte; returns the frame it ends, if it ends one.
    std::optional<Frame> receive(uint8_t byte, double time, const Misbehaviour& misbehaviour);
    // The console went quiet in the middle of an exchange: the partial frame, if any.
    std::optional<Frame> abandon();
    bool midExchange() const { return awaiting_ != Awaiting::Command; }

    Position position() const { return position_; }
    const std::vector<uint8_t>& lastSettings() const { return settings_; }
    const std::vector<uint8_t>& lastTable() const { return table_; }

private:
    // A command's first byte, the rest of its frame, or one of its data frames.
    enum class Awaiting { Command, CommandFrame, Data };

    std::optional<Frame> commandFrame(const Misbehaviour& misbehaviour);
    void followAxes(const std::vector<uint8_t>& bytes);
    std::optional<Frame> dataFrame(const Misbehaviour& misbehaviour);
    std::optional<Frame> block(const Misbehaviour& misbehaviour);
    void expect(Awaiting next, const char* kind);
    Frame finish(std::optional<uint8_t> reply);

    Awaiting awaiting_ = Awaiting::Command;
    const WireCommand* command_ = nullptr;  // the command whose frames come in
    Frame partial_;
    int dataIndex_ = 0;  // of the command's data frame coming in
    std::vector<uint8_t> image_;
    Position position_;
    std::vector<uint8_t> settings_;
    std::vector<uint8_t> table_;
};

}  // namespace sim
