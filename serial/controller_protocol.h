#pragma once
// The exchanges with the controller that take parameters and replies. Each runs to its
// end on the caller's thread and reports its own outcome through the ExchangeReporter.
// Each first discards what waits on the line: a reply that came after its exchange had
// given up must not answer the next one.

#include "data/motor_settings.h"
#include "os/wire.h"

#include <array>
#include <cstdint>

class ControllerLink;

// The opening of the transfers that need the controller's DEV_ACK before their data:
// stale input flushed, the command sent, the acknowledgement read. Reports the
// communication error itself when it does not come.
bool openAcknowledgedTransfer(ControllerLink& link, uint8_t command);

// The bytes that follow DEV_SETTINGS.
std::array<uint8_t, SETTINGS_DATA_SIZE> settingsFrame(const MotorSettings& settings);

// Sends settings; at most one message tells how it went. Whether the controller
// acknowledged them.
bool sendSettings(ControllerLink& link, const MotorSettings& settings);

// dirBits: DEV_X_POSITIVE and DEV_Y_POSITIVE. The reply is awaited and ignored.
void moveRelative(ControllerLink& link, uint8_t dirBits, uint16_t distX, uint16_t distY);

// command: DEV_RUN_MACRO or DEV_RUN_POSITION; index 0..9. Only silence is an error;
// whether the controller answered the index.
bool startStored(ControllerLink& link, uint8_t command, uint16_t index);
