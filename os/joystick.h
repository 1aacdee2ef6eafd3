#pragma once
// The first stick of the Linux joystick interface, read the way the direct-move console
// polls it: two axis readings on a 1..200 scale with rest at 100, and two buttons.
// TORVAN_JOYSTICK names the device when it is not /dev/input/js0.
//
// The device may come and go while the program runs: when it is absent the readings are
// 0 and the buttons released, and it is looked for again at most once a second.

#include <cstdint>

namespace os {

constexpr int16_t JOYSTICK_ABSENT = 0;
constexpr int16_t JOYSTICK_REST = 100;

// An axis value of the kernel (-32767..32767, negative left/up) on the console's scale:
// 1..199, 100 at rest, never the 0 of an absent stick.
int16_t scaleJoystickAxis(int16_t value);

// Both take every event waiting since the last call, without blocking.
void readJoystick(int16_t& x, int16_t& y);
void readJoystickButtons(bool& first, bool& second);

// Whether a device was open at the last read: only then is there a stick worth polling often.
bool joystickOpen();

// Lets the device go, as the console does when it ends; the next read looks for it at once.
void closeJoystick();

}  // namespace os
