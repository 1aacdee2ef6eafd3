/*
 * Keeps the latest reading of two axes and two buttons of a Linux joystick device, without
 * blocking the caller. Both read methods first refresh: that looks for a device when none is open,
 * applies the waiting events, and lets the device go on end of file or a read error. A stick can
 * thus come and go between calls, and the axes read JOYSTICK_ABSENT while none is open.
 */
#include "os/joystick.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "os/clock.h"

namespace os {
namespace {

constexpr const char DEFAULT_DEVICE[] = "/dev/input/js0";
constexpr const char DEVICE_VARIABLE[] = "TORVAN_JOYSTICK";
constexpr auto RETRY_INTERVAL = std::chrono::seconds(1);
constexpr int AXIS_MAX = 32767;
constexpr int READING_SPAN = JOYSTICK_REST - 1;  // so full deflection still reads 1, not 0
// Bounds one poll even if a writer never stops.
constexpr int MAX_READS_PER_POLL = 64;
constexpr size_t EVENTS_PER_READ = 64;

}  // namespace

static_assert(sizeof(js_event) == 8, "a record as Joystick keeps a part of it");

void Joystick::release() {
    if (deviceFd_ >= 0) close(deviceFd_);
    deviceFd_ = -1;
    axisReading_[0] = axisReading_[1] = JOYSTICK_ABSENT;
    buttonHeld_[0] = buttonHeld_[1] = false;
    // Bytes left over from this device must not be put in front of the next one's records.
    partialSize_ = 0;
}

void Joystick::drop() {
    release();
    lastLookedFor_ = MonotonicClock::now();
}

void Joystick::lookForDevice() {
    auto now = MonotonicClock::now();
    if (everLookedFor_ && now - lastLookedFor_ < RETRY_INTERVAL) return;
    everLookedFor_ = true;
    lastLookedFor_ = now;
    const char* path = getenv(DEVICE_VARIABLE);
    // An empty variable counts as unset. Without O_NONBLOCK the read that finds no more events
    // would wait instead of ending the poll with EAGAIN.
    deviceFd_ = open(path && *path ? path : DEFAULT_DEVICE, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (deviceFd_ >= 0)
        axisReading_[0] = axisReading_[1] =
            JOYSTICK_REST;  // until the first axis event says otherwise
}

void Joystick::apply(const unsigned char* record) {
    js_event event;
    memcpy(&event, record, sizeof event);
    if (event.number > 1) return;
    // The state at open arrives as ordinary events marked INIT; both count the same.
    switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS:
        axisReading_[event.number] = scaleJoystickAxis(event.value);
        break;
    case JS_EVENT_BUTTON:
        buttonHeld_[event.number] = event.value != 0;
        break;
    }
}

bool Joystick::readWaitingEvents() {
    unsigned char buffer[EVENTS_PER_READ * sizeof(js_event)];
    for (int round = 0; round < MAX_READS_PER_POLL; ++round) {
        // A read may end inside a record, so the rest of the last one goes first. With 3 bytes
        // kept and 10 read, size is 13: one record of 8 is applied and 5 bytes are kept.
        memcpy(buffer, partial_, partialSize_);
        ssize_t count = read(deviceFd_, buffer + partialSize_, sizeof buffer - partialSize_);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (count == 0) return false;  // the last writer went away: unplugged
        size_t size = partialSize_ + static_cast<size_t>(count);
        size_t offset = 0;
        for (; size - offset >= sizeof(js_event); offset += sizeof(js_event))
            apply(buffer + offset);
        partialSize_ = size - offset;
        memcpy(partial_, buffer + offset, partialSize_);
    }
    return true;
}

void Joystick::refresh() {
    if (deviceFd_ < 0) lookForDevice();
    if (deviceFd_ >= 0 && !readWaitingEvents()) drop();
}

int16_t scaleJoystickAxis(int16_t value) {
    // Taking -32768 as -32767 makes both ends deflect equally: -32767 gives JOYSTICK_REST -
    // READING_SPAN, which is 1, and 0 gives JOYSTICK_REST.
    int deflection = value < -AXIS_MAX ? -AXIS_MAX : value;
    return static_cast<int16_t>(JOYSTICK_REST + deflection * READING_SPAN / AXIS_MAX);
}

void Joystick::readJoystick(int16_t& x, int16_t& y) {
    refresh();
    x = axisReading_[0];
    y = axisReading_[1];
}

void Joystick::readJoystickButtons(bool& first, bool& second) {
    refresh();
    first = buttonHeld_[0];
    second = buttonHeld_[1];
}

void Joystick::closeJoystick() {
    release();
    // Lets the next read look for a device at once, whereas drop makes it wait out RETRY_INTERVAL.
    everLookedFor_ = false;
}

}  // namespace os
