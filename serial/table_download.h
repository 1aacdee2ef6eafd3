#pragma once
// The download of the step table into the controller's memory: the command, 168
// acknowledged blocks of the image, and the controller's checksum.

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "serial/download_progress.h"

class ControllerLink;

// The console's WAIT box: up while the blocks go over the line, down before the
// outcome is reported. Progress comes once as it goes up and after every acknowledged
// block, inside the pause the controller is given, so it must take well under 2 ms.
struct WaitIndicator {
    virtual ~WaitIndicator() = default;
    virtual void show() = 0;
    virtual void progress(const DownloadProgress&) {}
    // The operator asked for a Stop, which can only go out once the table is over.
    virtual void stopFollows() {}
    virtual void remove() = 0;
};

// How a download ended. Only Confirmed says what the controller holds: after any other
// end after the command its table is unknown.
enum class DownloadOutcome {
    CommandRefused,   // no DEV_ACK to the command: no block went out
    BlockRefused,     // DEV_NAK to a block
    BlockUnanswered,  // no reply to a block
    ChecksumMissing,
    ChecksumWrong,
    EndedBySignal,  // a request to end the program came: no block was cut, none followed
    Confirmed,      // the controller's checksum is the image's
};

// Sends the image of table in the layout of mode; one message tells how it went.
// The table is only read.
DownloadOutcome sendStepTable(ControllerLink& link, const StepTable& table, MotionMode mode,
                              WaitIndicator& wait);
