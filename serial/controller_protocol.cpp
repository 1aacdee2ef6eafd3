#include "serial/controller_protocol.h"

#include "data/low_byte.h"
#include "os/clock.h"
#include "serial/exchange_messages.h"
#include "serial/exchange_reporter.h"
#include "serial/serial_port.h"
#include "serial/stop_watch.h"

namespace {

constexpr int SETTINGS_PAUSE_MS = 100;  // the controller needs it before the settings bytes
constexpr int INDEX_PAUSE_MS = 10;

}  // namespace

std::array<uint8_t, SETTINGS_DATA_SIZE> settingsFrame(const MotorSettings& s) {
    const int mode = s.periodicity * MODE_REPEAT + s.motorType * MODE_UNIPOLAR +
                     s.endOfMacro * MODE_VOLTAGE_OFF + s.afterReset * MODE_KEEP_POSITION +
                     s.motionMode * MODE_DIFFERENT_TIME + s.stepMode * MODE_FULL_STEPS;
    return {0,
            low8(s.stepSpeed),
            low8(mode),
            low8(STEPS_PER_TURN_200 + s.stepsPerTurn),
            low8(s.pwmHigh),
            low8(s.pwmLow)};
}

bool openAcknowledgedTransfer(ControllerLink& link, uint8_t command) {
    link.flushInput();
    link.sendByte(command);
    if (link.recvByte() == DEV_ACK) return true;
    reportCommunicationError(link, msgCommunicationError);
    return false;
}

bool sendSettings(ControllerLink& link, const MotorSettings& settings) {
    if (!openAcknowledgedTransfer(link, DEV_SETTINGS)) return false;
    os::delayMs(SETTINGS_PAUSE_MS);
    const std::array<uint8_t, SETTINGS_DATA_SIZE> frame = settingsFrame(settings);
    link.sendBytes(frame.data(), frame.size());
    const uint16_t result = link.recvByte();
    if (result == DEV_ACK) {
        reportConfirmation(msgDownloadOk);
        return true;
    }
    if (result == DEV_NAK) {
        reportError(msgEepromWriteError);
    } else if (result == RECV_TIMEOUT) {
        reportCommunicationError(link, msgCommunicationError);
    }
    return false;
}

void moveRelative(ControllerLink& link, uint8_t dirBits, uint16_t distX, uint16_t distY) {
    link.flushInput();
    const uint8_t frame[] = {low8(DEV_MOVE_REL + (dirBits & (DEV_X_POSITIVE | DEV_Y_POSITIVE))),
                             low8(distX >> 8), low8(distX), low8(distY >> 8), low8(distY)};
    static_assert(sizeof frame == MOVE_FRAME_SIZE);
    link.sendBytes(frame, sizeof frame);
    const StopPlaceScope stopAtOnce(link.stopWatch, StopPlace::AtOnce);
    link.recvByte();
}

bool startStored(ControllerLink& link, uint8_t command, uint16_t index) {
    link.flushInput();
    link.sendByte(command);
    uint16_t reply;
    {
        // A stop byte now would be read as the index.
        const StopPlaceScope stopAfterIndex(link.stopWatch, StopPlace::Owed);
        reply = link.recvByte();
    }
    if (reply == RECV_TIMEOUT) {
        link.stopWatch.sendOwedStops();
        reportCommunicationError(link, msgCommunicationError);
        return false;
    }
    os::delayMs(INDEX_PAUSE_MS);
    std::array<uint8_t, INDEX_FRAME_SIZE> frame;
    frame.fill(low8(index));
    link.sendBytes(frame.data(), frame.size());
    link.stopWatch.sendOwedStops();
    {
        const StopPlaceScope stopAtOnce(link.stopWatch, StopPlace::AtOnce);
        reply = link.recvByte();
    }
    if (reply != RECV_TIMEOUT) return true;
    reportCommunicationError(link, msgCommunicationError);
    return false;
}
