#pragma once
// The first stick of the Linux joystick interface, read the way the direct-move console
// polls it: two axis readings on a 1..200 scale with rest at 100, and two buttons.
// TORVAN_JOYSTICK names the device when it is not /dev/input/js0.
//
// The device may come and go while the program runs: when it is absent the readings are
// 0 and the buttons released, and it is looked for again at most once a second.

#include <cstddef>
#include <cstdint>

#include "os/clock.h"

namespace os {

constexpr int16_t JOYSTICK_ABSENT = 0;
constexpr int16_t JOYSTICK_REST = 100;

// An axis value of the kernel (-32767..32767, negative left/up) on the console's scale:
// 1..199, 100 at rest, never the 0 of an absent stick.
int16_t scaleJoystickAxis(int16_t value);

// The stick of the run, held by the application; its device is open only while it reads.
class Joystick {
public:
    Joystick() = default;
    ~Joystick() { closeJoystick(); }
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    // Both take every event waiting since the last call, without blocking.
    void readJoystick(int16_t& x, int16_t& y);
    void readJoystickButtons(bool& first, bool& second);

    // Whether a device was open at the last read: only then is there a stick worth polling
    // often.
    bool joystickOpen() const { return deviceFd_ >= 0; }

    // Lets the device go, as the console does when it ends; the next read looks for it at
    // once.
    void closeJoystick();

private:
    static constexpr std::size_t EVENT_SIZE = 8;  // a struct js_event

    void release();
    void drop();
    void lookForDevice();
    void apply(const unsigned char* record);
    bool readWaitingEvents();  // false when the device is gone
    void refresh();

    int deviceFd_ = -1;
    int16_t axisReading_[2] = {JOYSTICK_ABSENT, JOYSTICK_ABSENT};
    bool buttonHeld_[2] = {false, false};
    bool everLookedFor_ = false;
    MonotonicClock::time_point lastLookedFor_;
    // A pipe may hand over part of a record; the rest follows in a later read.
    unsigned char partial_[EVENT_SIZE] = {};
    std::size_t partialSize_ = 0;
};

}  // namespace os
