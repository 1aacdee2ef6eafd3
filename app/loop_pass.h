#pragma once
// What makes the loop's next pass due at once, whatever input comes or not: the library
// puts a window on the terminal as it shows it, and what the program does about that
// must not wait for the next key or tick.

#include <functional>

// Asked before every wait for input; none by default.
void setPassDueCheck(std::function<bool()> due);
