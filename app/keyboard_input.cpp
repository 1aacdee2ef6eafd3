#include "app/keyboard_input.h"

#include <final/final.h>

void installKeyboardInput() {
    // The library first probes the terminal with a zero time-out and then waits with the
    // descriptor set that probe has emptied: the wait watches nothing, so every key sits
    // out the rest of a 100 ms beat. Without the probe it waits on the terminal itself and
    // wakes with the key, at no extra wake-ups.
    finalcut::FKeyboard::setNonBlockingInputSupport(false);
}
