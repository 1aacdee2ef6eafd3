#pragma once
// What the application tells the library's key wait, which finds it through the one
// application object the library knows.

#include <poll.h>

#include <vector>

class LoopPassOwner {
public:
    // Whether the next pass is due at once, whatever input comes or not: the application
    // holds input to hand on, or a window came or went that the rest of the screen must
    // follow without waiting for the next key or tick.
    virtual bool passDue() const = 0;
    // The descriptors besides the terminal that end the wait (the control socket's); the
    // loop's next pass serves them.
    virtual void addWakeDescriptors(std::vector<pollfd>& descriptors) const = 0;

protected:
    ~LoopPassOwner() = default;
};
