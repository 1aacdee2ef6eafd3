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

int deviceFd = -1;
int16_t axisReading[2];
bool buttonHeld[2];
bool everLookedFor = false;
MonotonicClock::time_point lastLookedFor;
// A pipe may hand over part of a record; the rest follows in a later read.
unsigned char partial[sizeof(js_event)];
size_t partialSize = 0;

void release() {
    if (deviceFd >= 0) close(deviceFd);
    deviceFd = -1;
    axisReading[0] = axisReading[1] = JOYSTICK_ABSENT;
    buttonHeld[0] = buttonHeld[1] = false;
    partialSize = 0;
}

void drop() {
    release();
    lastLookedFor = MonotonicClock::now();
}

void lookForDevice() {
    auto now = MonotonicClock::now();
    if (everLookedFor && now - lastLookedFor < RETRY_INTERVAL) return;
    everLookedFor = true;
    lastLookedFor = now;
    const char* path = getenv(DEVICE_VARIABLE);
    deviceFd = open(path && *path ? path : DEFAULT_DEVICE, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (deviceFd >= 0)
        axisReading[0] = axisReading[1] =
            JOYSTICK_REST;  // until the first axis event says otherwise
}

void apply(const js_event& event) {
    if (event.number > 1) return;
    // The state at open arrives as ordinary events marked INIT; both count the same.
    switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS:
        axisReading[event.number] = scaleJoystickAxis(event.value);
        break;
    case JS_EVENT_BUTTON:
        buttonHeld[event.number] = event.value != 0;
        break;
    }
}

// Returns false when the device is gone.
bool readWaitingEvents() {
    unsigned char buffer[EVENTS_PER_READ * sizeof(js_event)];
    for (int round = 0; round < MAX_READS_PER_POLL; ++round) {
        memcpy(buffer, partial, partialSize);
        ssize_t count = read(deviceFd, buffer + partialSize, sizeof buffer - partialSize);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (count == 0) return false;  // the last writer went away: unplugged
        size_t size = partialSize + static_cast<size_t>(count);
        size_t offset = 0;
        for (; size - offset >= sizeof(js_event); offset += sizeof(js_event)) {
            js_event event;
            memcpy(&event, buffer + offset, sizeof event);
            apply(event);
        }
        partialSize = size - offset;
        memcpy(partial, buffer + offset, partialSize);
    }
    return true;
}

void refresh() {
    if (deviceFd < 0) lookForDevice();
    if (deviceFd >= 0 && !readWaitingEvents()) drop();
}

}  // namespace

int16_t scaleJoystickAxis(int16_t value) {
    int deflection = value < -AXIS_MAX ? -AXIS_MAX : value;
    return static_cast<int16_t>(JOYSTICK_REST + deflection * READING_SPAN / AXIS_MAX);
}

void readJoystick(int16_t& x, int16_t& y) {
    refresh();
    x = axisReading[0];
    y = axisReading[1];
}

void readJoystickButtons(bool& first, bool& second) {
    refresh();
    first = buttonHeld[0];
    second = buttonHeld[1];
}

bool joystickOpen() { return deviceFd >= 0; }

void closeJoystick() {
    release();
    everLookedFor = false;
}

}  // namespace os
