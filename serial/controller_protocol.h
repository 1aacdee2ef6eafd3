#pragma once
// The exchanges with the controller that take parameters and replies. Each runs to its
// end on the caller's thread, reports its own outcome through the ExchangeReporter, and
// returns it.
// Each first discards what waits on the line: a reply that came after its exchange had
// given up must not answer the next one.

#include "data/motor_settings.h"
#include "os/wire.h"
#include "serial/exchange_result.h"

#include <array>
#include <cstdint>

class ControllerLink;

// The opening of the transfers that need the controller's DEV_ACK before their data:
// stale input flushed, the command sent, the acknowledgement read. Reports nothing: the
// failure is the transfer's, at its Command step.
ExchangeResult openAcknowledgedTransfer(ControllerLink& link, uint8_t command);

// The reply awaited at step into byte, or why none came.
ExchangeResult awaitReply(ControllerLink& link, ExchangeStep step, uint8_t& byte);

// The bytes that follow DEV_SETTINGS.
std::array<uint8_t, SETTINGS_DATA_SIZE> settingsFrame(const MotorSettings& settings);

// Sends settings; at most one message tells how it went. Ok only when the controller
// acknowledged them.
ExchangeResult sendSettings(ControllerLink& link, const MotorSettings& settings);

// dirBits: DEV_X_POSITIVE and DEV_Y_POSITIVE. The reply is awaited, whatever it is, and
// nothing is said of it.
ExchangeResult moveRelative(ControllerLink& link, uint8_t dirBits, uint16_t distX, uint16_t distY);

// command: DEV_RUN_MACRO or DEV_RUN_POSITION; index 0..9. Only silence is an error: ok
// when the controller answered the index.
ExchangeResult startStored(ControllerLink& link, uint8_t command, uint16_t index);
