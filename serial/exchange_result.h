#pragma once
// How an exchange with the controller ended: the one answer every exchange gives, which the
// console and the scripted commands both render and act on.

#include <cstdint>

#include "os/result.h"

class ControllerLink;

enum class ExchangeProblem : uint8_t {
    None,
    NoReply,        // silence where a reply was awaited
    LinkLost,       // the awaited reply could not come: the device is gone or none is open
    Refused,        // DEV_NAK, or any byte but DEV_ACK to a command that must be acknowledged
    OtherReply,     // a byte that neither acknowledges nor refuses the settings
    ChecksumWrong,  // the controller's checksum is not the table image's
    EndedBySignal,  // a request to end the program came between two blocks
};

// Where in its exchange the problem came; the operator's message depends on it.
enum class ExchangeStep : uint8_t {
    Command,   // the command byte and its acknowledgement
    Data,      // the bytes after it: the settings, the index, a block of the table
    Checksum,  // the download's last reply
};

struct ExchangeFailure {
    ExchangeProblem what = ExchangeProblem::None;
    ExchangeStep at = ExchangeStep::Command;
    bool operator==(const ExchangeFailure& other) const {
        return what == other.what && at == other.at;
    }
};

// The detail of a failure is the link's line that names its cause, where it has one: what
// the reply was awaited for and where, or why the device is lost.
using ExchangeResult = Result<ExchangeFailure>;

// The failure what at step, with the link's line on it.
ExchangeResult exchangeFailure(const ControllerLink& link, ExchangeProblem what, ExchangeStep at);
// No reply at step: a lost link, or else silence.
ExchangeResult replyMissing(const ControllerLink& link, ExchangeStep at);

// The exchanges, by which the outcome is worded. OneByte: a command without a reply (Go to
// zero, Stop), which fails only when the device does not take it.
enum class Exchange : uint8_t { Settings, Download, StartStored, MoveRelative, OneByte };
