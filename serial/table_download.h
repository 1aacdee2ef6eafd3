#pragma once
// The download of the step table into the controller's memory: the command, 168
// acknowledged blocks of the image, and the controller's checksum.

#include "data/motor_settings.h"
#include "data/step_table.h"
#include "serial/download_progress.h"
#include "serial/exchange_result.h"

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

// Sends the image of table in the layout of mode; one message tells how it went. Only an
// ok result says what the controller holds: after any other end after the command its
// table is unknown. A request to end the program ends it as EndedBySignal, between two
// blocks, and nothing is said. The table is only read.
ExchangeResult sendStepTable(ControllerLink& link, const StepTable& table, MotionMode mode,
                             WaitIndicator& wait);
